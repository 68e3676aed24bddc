/*
 * Builds SDL events by hand and checks what the translator makes of them, with no window open.
 * Keys become named input events stamped with the frame passed in, left button events become
 * touches in stage units, and window events become plain notifications. Events the game has no use
 * for must come out as Kind::None.
 */
#include <gtest/gtest.h>

#include "engine/app/WindowEvents.h"
#include "engine/core/Stage.h"

namespace engine {
namespace {

// SDL_Event is a union whose members all begin with the type, so ev.type and ev.key.type are the
// same storage. The defaults describe a fresh press with no modifier held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.type = type;
  ev.key.repeat = repeat;
  ev.key.keysym.sym = sym;
  ev.key.keysym.mod = mod;
  return ev;
}

// One row of the table below: an event and what it should become. Where kind is None, key and
// keyDown are fillers that the test does not read.
struct KeyCase {
  const char* name;
  SDL_Event event;
  WindowEvent::Kind kind;
  std::string key;
  bool keyDown;
};

// GoogleTest finds this by argument type and prints the name in failures; otherwise it would show
// the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, NamesKeysAsInputScriptsDo) {
  const KeyCase& c = GetParam();
  // Keys need no pointer mapping, so an empty one with no stage is enough.
  const WindowEvent w = translateEvent(c.event, 12, {});
  ASSERT_EQ(w.kind, c.kind);
  if (c.kind != WindowEvent::Kind::Input) return;
  EXPECT_EQ(w.input.kind, InputEvent::Kind::Key);
  EXPECT_EQ(w.input.frame, 12);
  EXPECT_EQ(w.input.key, c.key);
  EXPECT_EQ(w.input.keyDown, c.keyDown);
}

// Escape yields "back" on its press alone, while space reports press and release. Left Ctrl and
// right Alt appear as plain "ctrl+" and "alt+", with no side named. The closing lambda makes each
// row's name part of the test name, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    WindowEvents, KeyTranslation,
    ::testing::Values(
        KeyCase{"SpaceDown", keyEvent(SDL_KEYDOWN, SDLK_SPACE), WindowEvent::Kind::Input, "space", true},
        KeyCase{"SpaceUp", keyEvent(SDL_KEYUP, SDLK_SPACE), WindowEvent::Kind::Input, "space", false},
        KeyCase{"CtrlM", keyEvent(SDL_KEYDOWN, SDLK_m, KMOD_LCTRL), WindowEvent::Kind::Input, "ctrl+m", true},
        KeyCase{"AltReturn", keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT), WindowEvent::Kind::Input,
                "alt+return", true},
        KeyCase{"EscapeIsBack", keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), WindowEvent::Kind::Input, "back", true},
        KeyCase{"EscapeReleaseIsNothing", keyEvent(SDL_KEYUP, SDLK_ESCAPE), WindowEvent::Kind::None, "",
                false},
        KeyCase{"RepeatIsNothing", keyEvent(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE, 1), WindowEvent::Kind::None,
                "", false}),
    [](const auto& info) { return std::string(info.param.name); });

SDL_Event mouseEvent(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event ev{};
  ev.type = type;
  ev.button.type = type;
  ev.button.button = button;
  ev.button.x = x;
  ev.button.y = y;
  return ev;
}

TEST(WindowEvents, TheLeftButtonTouchesTheStageThroughPixelsAndViewport) {
  auto stage = make<Stage>(Size{700, 400});
  // The scale is 1260 / 700 = 720 / 400 = 1.8, with a 10 pixel bar on the left.
  stage->setViewport({10, 0, 1260, 720});  // 1.8 pixels a unit
  // A high-density window: two pixels a point.
  const PointerMapping pointer{2, 2, stage.get()};
  const WindowEvent down =
      translateEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 180), 3, pointer);
  ASSERT_EQ(down.kind, WindowEvent::Kind::Input);
  EXPECT_EQ(down.input.kind, InputEvent::Kind::Down);
  // Point 320 is pixel 640; less the bar that is 630, and 630 / 1.8 = 350 units. Vertically 180
  // becomes 360 pixels and 200 units, with no bar to take off.
  EXPECT_DOUBLE_EQ(down.input.x, (640 - 10) / 1.8);
  EXPECT_DOUBLE_EQ(down.input.y, 360 / 1.8);
  // Pixel 0 lies in the bar, left of the stage, yet the release is still reported, so a drag that
  // ends outside does end.
  EXPECT_EQ(translateEvent(mouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0), 3, pointer).input.kind,
            InputEvent::Kind::Up);
  EXPECT_EQ(translateEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0), 3, pointer).kind,
            WindowEvent::Kind::None);
}

TEST(WindowEvents, WindowChangesBecomeNotifications) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  // Several events share a kind, so one change of the window may be notified more than once, for
  // example when it is restored and then gains focus.
  const std::pair<Uint8, WindowEvent::Kind> cases[] = {
      {SDL_WINDOWEVENT_SIZE_CHANGED, WindowEvent::Kind::Resized},
      {SDL_WINDOWEVENT_MOVED, WindowEvent::Kind::Moved},
      {SDL_WINDOWEVENT_FOCUS_GAINED, WindowEvent::Kind::Activated},
      {SDL_WINDOWEVENT_RESTORED, WindowEvent::Kind::Activated},
      {SDL_WINDOWEVENT_FOCUS_LOST, WindowEvent::Kind::Deactivated},
      {SDL_WINDOWEVENT_MINIMIZED, WindowEvent::Kind::Deactivated},
      {SDL_WINDOWEVENT_SHOWN, WindowEvent::Kind::Activated},
      {SDL_WINDOWEVENT_HIDDEN, WindowEvent::Kind::Deactivated},
      {SDL_WINDOWEVENT_EXPOSED, WindowEvent::Kind::None}};
  for (const auto& [event, kind] : cases) {
    ev.window.event = event;
    // The cast makes a failure print a number, since a Uint8 would print as a character.
    EXPECT_EQ(translateEvent(ev, 0, {}).kind, kind) << int(event);
  }
  ev.type = SDL_QUIT;
  EXPECT_EQ(translateEvent(ev, 0, {}).kind, WindowEvent::Kind::Quit);
}

}  // namespace
}  // namespace engine
