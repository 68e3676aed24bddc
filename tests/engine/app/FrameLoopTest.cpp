/*
 * Runs virtual frames without a window and checks what happens in the gap before a frame. A timer,
 * a sound, a touch listener and a frame listener write to one log, each entry with the clock's
 * reading, so a single comparison settles both order and time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/audio/RecorderAudio.h"
#include "engine/core/Stage.h"

namespace engine {
namespace {

// Between two frames: due timers first, then sound completions, then input;
// the clock reads the coming frame's time throughout.
TEST(FrameLoop, GapOrderTimersThenSoundThenInput) {
  Runtime rt;
  RecorderAudio audio;
  audio.setLength("snd", 100);
  audio.load("snd");
  rt.audio = &audio;
  auto stage = make<Stage>(Size{700, 400});
  stage->attach();
  rt.stage = stage.get();
  FrameLoop loop(rt, *stage);
  std::vector<std::string> log;
  Timer timer(rt.timers, 100, 1);
  timer.onTimer([&] { log.push_back("timer@" + std::to_string(rt.clock.now())); });
  auto touches =
      stage->addTouchListener([&](TouchEvent&) { log.push_back("touch@" + std::to_string(rt.clock.now())); });
  auto frames = stage->addFrameListener([&] { log.push_back("frame@" + std::to_string(rt.clock.now())); });

  loop.runVirtualFrame(0);
  // Timer and sound both start at clock 0 and last 100 ms, so both fall due exactly at frame 3's
  // time, in the same gap as the touch.
  timer.start();
  audio.play("snd", 0, 1, [&] { log.push_back("sound@" + std::to_string(rt.clock.now())); });
  // Drops the entry that frame 0 wrote.
  log.clear();
  loop.runVirtualFrame(1);
  loop.runVirtualFrame(2);
  InputEvent down;
  down.frame = 3;
  loop.runVirtualFrame(3, {down});
  EXPECT_EQ(log, (std::vector<std::string>{"frame@33", "frame@66", "timer@100", "sound@100", "touch@100",
                                           "frame@100"}));
  stage->dispose();
}

}  // namespace
}  // namespace engine
