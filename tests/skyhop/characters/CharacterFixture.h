#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "TraceReader.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/characters/MainCharacterCode.h"

namespace skyhop::test {

// A launched flight held by the pause, so that only the steps a test makes
// move the characters; display frames (cut-ins, reaction counters) still run.
class CharacterTest : public ::testing::Test {
 protected:
  static constexpr double kScale = 75;

  CharacterTest() : h(harnessName()), gm(h.launch(50, 45)), ctl(*gm.characters) {
    gm.togglePause();
    gm.hitenabled = true;  // the harness launches with hits off
  }

  // One step of the character with the flier at (px, py) flying (vx, vy).
  static void step(MainCharacterCode& c, double px, double py, double vx = 20, double vy = -5) {
    c.moveIt(px, py, vx, vy, kScale, CharacterController::leftViewBound(kScale),
             CharacterController::rightViewBound(kScale));
  }
  // A hit in the middle of the character's window, with the flight's velocity.
  void hitNow(MainCharacterCode& c) { step(c, (c.hitminX + c.hitmaxX) / 2, 0.5, gm.getVX(), gm.getVY()); }
  // Display frames until the cut-ins of the last reaction have ended: a
  // character never starts a cut-in that is still playing.
  void settle() { h.frames(40); }
  // Display frames until the open prompt has its answer (it times out when
  // nobody touches).
  int awaitDecision(const std::vector<engine::InputEvent>& touch = {}) {
    h.frame(touch);
    for (int f = 0; f < 100 && gm.getSpecialStatus() == -1; ++f) h.frame();
    return gm.getSpecialStatus();
  }
  // A touch beginning in the next frame.
  engine::InputEvent touch() const {
    engine::InputEvent e;
    e.frame = h.next;
    e.kind = engine::InputEvent::Kind::Down;
    e.x = 350;
    e.y = 200;
    return e;
  }
  void fly(double vx, double vy) {
    gm.setVX(vx);
    gm.setVY(vy);
  }

  // The events of `type` written so far, after running one more frame so
  // that the events of the gap are in a line.
  std::vector<JsonValue> events(const std::string& type) {
    h.frame();
    std::vector<JsonValue> out;
    for (const auto& line : h.traceLines()) {
      const JsonValue frame = parseJson(line);
      for (const auto& e : frame["events"].array)
        if (e["type"].string == type) out.push_back(e);
    }
    return out;
  }
  std::vector<std::string> reactions() {
    std::vector<std::string> out;
    for (const auto& e : events("hit")) out.push_back(e["name"].string + ":" + e["reaction"].string);
    return out;
  }

  Harness h;
  GameManager& gm;
  CharacterController& ctl;
};

}  // namespace skyhop::test
