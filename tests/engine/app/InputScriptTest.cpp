/*
 * Feeds script text to the parser through string streams and checks the events, seed, options and
 * clock times that come out. Broken lines must throw an error that starts from the given source
 * name and the line's number. The last test closes the circle: events written by the formatter
 * must parse back to the same values.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "engine/app/InputScript.h"

namespace engine {
namespace {

TEST(InputScript, ReadsTouchesKeysClockAndSeed) {
  std::istringstream in(
      "# a comment\n"
      "seed 42\n"
      "option --size 640x360\n"
      "option --launch 60:45\n"
      "\n"
      "3 down 350 372\n"
      "3 clock 100\n"
      "5 up 350.5 371.25\n"
      "9 key back\n"
      "10 key space down\r\n");
  const InputScript s = InputScript::parse(in, "t.txt");
  // Ten lines give five events: the comment, seed, options, blank line and clock line are not
  // counted. The last line ends in \r\n, and its carriage return must not become part of the word
  // "down".
  ASSERT_EQ(s.events.size(), 5u);
  EXPECT_EQ(s.seed, 42u);
  EXPECT_EQ(s.options, (std::vector<std::string>{"--size", "640x360", "--launch", "60:45"}));
  EXPECT_TRUE(s.hasClock);
  EXPECT_EQ(s.events[0].kind, InputEvent::Kind::Down);
  EXPECT_EQ(s.events[2].x, 350.5);
  EXPECT_EQ(s.events[2].y, 371.25);
  EXPECT_EQ(s.events[3].key, "back");
  EXPECT_EQ(s.events[4].key, "space");
  EXPECT_TRUE(s.events[4].keyDown);
  EXPECT_EQ(s.clockOf(3), 100);
  EXPECT_FALSE(s.clockOf(5));
  EXPECT_EQ(s.frameEvents(3).size(), 1u);  // the clock line is not an event
}

TEST(InputScript, BadLinesNameTheLine) {
  using namespace std::string_view_literals;
  // The zero byte needs the sv suffix, since a plain C string would end there. That literal is
  // split in two because "\050" would be read as one octal escape. The "5 down, 3 up" case shows
  // that frame numbers may not run backwards.
  const std::pair<std::string_view, const char*> cases[] = {
      {"1 down 10\n", "t.txt:1:"},
      {"# ok\nx down 1 2\n", "t.txt:2:"},
      {"1 hover 1 2\n", "t.txt:1:"},
      {"1 down 1 nan\n", "t.txt:1:"},
      {"1 key\n", "t.txt:1:"},
      {"5 down 1 2\n3 up 1 2\n", "t.txt:2:"},
      {"-1 down 1 2\n", "t.txt:1:"},
      {"seed -3\n", "t.txt:1:"},
      {"1 clock x\n", "t.txt:1:"},
      {"option --launch \0"
       "50:3\n"sv,
       "t.txt:1: control bytes"},
      {"3 key s\x1b down\n", "t.txt:1: control bytes"},
      {"option\n", "t.txt:1:"},
  };
  for (auto [text, where] : cases) {
    std::istringstream in{std::string(text)};
    try {
      InputScript::parse(in, "t.txt");
      // Reached when parse returns without throwing; the loop still goes on to the other cases.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
    }
  }
}

TEST(InputScript, FormattedEventsReadBackTheSame) {
  InputEvent down{7, InputEvent::Kind::Down, 0.1 + 0.2, 372, "", true, 0, 1};
  InputEvent key{8, InputEvent::Kind::Key, 0, 0, "m", false, 0, 1};
  InputEvent clock{9, InputEvent::Kind::Clock, 0, 0, "", true, 1234, 1};
  std::istringstream in(formatInputEvent(down) + "\n" + formatInputEvent(key) + "\n" +
                        formatInputEvent(clock) + "\n");
  const InputScript s = InputScript::parse(in, "rec");
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].x, 0.1 + 0.2);  // shortest round-trip form keeps the double
  EXPECT_EQ(s.events[1].key, "m");
  EXPECT_FALSE(s.events[1].keyDown);
  EXPECT_EQ(s.clockOf(9), 1234);
}

}  // namespace
}  // namespace engine
