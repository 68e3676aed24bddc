/*
 * Checks how key events become the touches of a single finger, and which keys the window takes for
 * itself. Script lines are parsed into events, translated in place against the stage and the
 * bindings, and formatted back into lines to compare. The translator remembers between events, and
 * between calls, who holds the finger, so a press and its release must go through the same object.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/app/InputScript.h"
#include "engine/app/KeyTouches.h"
#include "engine/app/WindowKeys.h"
#include "engine/core/Stage.h"
#include "engine/display/Image.h"

namespace engine {
namespace {

// A stage with one named button, and the keys of a one-button game.
class KeyTouchesTest : public ::testing::Test {
 protected:
  KeyTouchesTest() {
    stage->attach();
    button->x = 10;
    button->y = 20;
    button->name = "pause";
    stage->addChild(button);
    // The cover is added after the button and so lies above it, and its 100 x 100 area includes
    // the button's centre. It stays hidden until a test wants the button blocked.
    cover->visible = false;
    stage->addChild(cover);
  }
  ~KeyTouchesTest() override { stage->dispose(); }

  // Runs the lines through the translation as one frame's input and gives
  // back the lines that come out.
  std::vector<std::string> run(const std::string& lines) {
    std::istringstream in(lines);
    std::vector<InputEvent> input = InputScript::parse(in, "case").events;
    // Rewrites the list itself: a bound key's events are replaced by touches or dropped, and other
    // keys stay as they are.
    keys.translate(input, *stage, bindings);
    std::vector<std::string> out;
    for (const auto& e : input) out.push_back(formatInputEvent(e));
    return out;
  }

  std::shared_ptr<Stage> stage = make<Stage>(Size{700, 400});
  std::shared_ptr<Quad> button = make<Quad>(40, 30);  // centre (30, 35)
  std::shared_ptr<Quad> cover = make<Quad>(100, 100);
  // Each binding holds a key, an optional point and the names of its targets. "p" has no point to
  // fall back on, so it does nothing when the button cannot be reached.
  const std::vector<KeyTouch> bindings = {
      {"space", Point{300, 200}, {}}, {"return", Point{300, 200}, {}}, {"p", std::nullopt, {"pause"}}};
  KeyTouches keys;
};

using Lines = std::vector<std::string>;

TEST_F(KeyTouchesTest, KeysBecomeOneFinger) {
  struct Case {
    const char* what;
    std::string in;
    Lines out;
  };
  // Only what began the touch can end it. In the repeat case space puts the finger down, the
  // second space and return add nothing, the release of return is dropped, and the release of
  // space lifts the finger.
  const std::vector<Case> cases = {
      {"space down and up", "0 key space down\n0 key space up\n", {"0 down 300 200", "0 up 300 200"}},
      {"enter as space", "0 key return down\n0 key return up\n", {"0 down 300 200", "0 up 300 200"}},
      {"a second down while held is a repeat",
       "0 key space down\n0 key space down\n0 key return down\n0 key return up\n0 key space up\n",
       {"0 down 300 200", "0 up 300 200"}},
      {"alt+enter and ctrl+space are no touch",
       "0 key alt+return down\n0 key ctrl+space down\n0 key return up\n",
       {}},
      {"the release ends the touch even with alt held",
       "0 key return down\n0 key alt+return up\n",
       {"0 down 300 200", "0 up 300 200"}},
      {"the mouse holds the finger",
       "0 down 5 5\n0 key space down\n0 up 6 6\n0 key space up\n",
       {"0 down 5 5", "0 up 6 6"}},
      {"a key holds the finger",
       "0 key space down\n0 down 5 5\n0 up 5 5\n0 key return down\n0 key space up\n",
       {"0 down 300 200", "0 up 300 200"}},
      {"other keys pass as keys", "0 key x down\n0 key back\n", {"0 key x down", "0 key back"}},
      {"the button's key touches its centre", "0 key p down\n0 key p up\n", {"0 down 30 35", "0 up 30 35"}},
  };
  for (const Case& c : cases) {
    // A new translator for each case keeps a finger left down by one from affecting the next.
    // Afterwards no finger may be held, even where events were dropped.
    keys = KeyTouches{};
    EXPECT_EQ(run(c.in), c.out) << c.what;
    EXPECT_FALSE(keys.holding()) << c.what;
  }
}

TEST_F(KeyTouchesTest, ButtonKeyPressesOnlyWhatAFingerWouldReach) {
  struct Case {
    const char* what;
    bool touchable, visible, covered;
    Lines out;
  };
  const std::vector<Case> cases = {
      {"enabled", true, true, false, {"0 down 30 35", "0 up 30 35"}},
      {"disabled", false, true, false, {}},
      {"hidden", true, false, false, {}},
      {"covered by another object", true, true, true, {}},
  };
  // An empty result means that the release vanished along with the press: a lone "up" would end a
  // touch that never began.
  for (const Case& c : cases) {
    button->touchable = c.touchable;
    button->visible = c.visible;
    cover->visible = c.covered;
    EXPECT_EQ(run("0 key p down\n0 key p up\n"), c.out) << c.what;
  }
  button->removeFromParent();
  // The flags are put back so that only the button's absence from the stage can explain the empty
  // result.
  button->touchable = button->visible = true;
  cover->visible = false;
  EXPECT_EQ(run("0 key p down\n0 key p up\n"), Lines{}) << "no such button on the stage";
}

// A key with several targets presses the first one a finger could reach,
// and falls back to its point when none can be reached.
TEST_F(KeyTouchesTest, TheFirstReachableTargetTakesTheKey) {
  auto play = make<Quad>(20, 20);  // centre (210, 110)
  play->x = 200;
  play->y = 100;
  play->name = "play";
  stage->addChild(play);
  // This local list hides the fixture's translator of the same name, which is why the lambda
  // writes this->keys for the translator.
  const std::vector<KeyTouch> keys = {{"space", Point{300, 200}, {"pause", "play"}}};
  auto press = [&] {
    // The release is sent too, although only the first event is returned, because a finger still
    // held would block the next press.
    std::istringstream in("0 key space down\n0 key space up\n");
    std::vector<InputEvent> input = InputScript::parse(in, "case").events;
    this->keys.translate(input, *stage, keys);
    return input.empty() ? std::string() : formatInputEvent(input.front());
  };
  EXPECT_EQ(press(), "0 down 30 35") << "the first target";
  // The changes add up: the button stays hidden while the second target is switched off below,
  // which leaves only the point.
  button->visible = false;
  EXPECT_EQ(press(), "0 down 210 110") << "the second, while the first is hidden";
  play->touchable = false;
  EXPECT_EQ(press(), "0 down 300 200") << "the point, when neither takes touches";
}

TEST(WindowKeys, TheWindowKeepsItsOwnKeys) {
  struct Case {
    const char* key;
    WindowAction action;
  };
  // Modifiers are part of the match: "m" mutes but "ctrl+m" does not, and return needs alt. The
  // touch translation ignores alt+return, so one press cannot both switch the screen mode and
  // touch the game.
  const std::vector<Case> cases = {
      {"f11", WindowAction::ToggleFullscreen},
      {"alt+return", WindowAction::ToggleFullscreen},
      {"alt+keypad_enter", WindowAction::ToggleFullscreen},
      {"m", WindowAction::ToggleMute},
      {"ctrl+m", WindowAction::None},
      {"return", WindowAction::None},
      {"space", WindowAction::None},
      {"p", WindowAction::None},
  };
  for (const Case& c : cases) EXPECT_EQ(windowActionFor(c.key), c.action) << c.key;
}

}  // namespace
}  // namespace engine
