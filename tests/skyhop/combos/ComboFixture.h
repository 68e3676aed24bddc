#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "GameHarness.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/animations/Anim_Combo_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Combo_Halde.h"
#include "skyhop/screens/parts/animations/Anim_Special_Dova.h"
#include "skyhop/screens/parts/animations/Anim_Special_Halde.h"
#include "skyhop/screens/parts/characters/Character_Morv.h"
#include "skyhop/screens/parts/characters/PairCharacter.h"

namespace skyhop::test {

// The four reactions of the pair that take the flight over.
enum class Play { SpecialDova, SpecialHalde, ComboDova, ComboHalde };

// Where the flier meets the owner, in the owner's terms.
struct HitState {
  double ahead = 0.2;  // metres beyond the owner
  double height = 0.6;
  double vx = 25, vy = -8;
  int rot = 10;
};

// A launched flight near its start, where no character can hit the flier;
// a test freezes it as a hit does and starts a reaction of the pair, whose
// cut-in then plays on the real flight.
class ComboFlight : public ::testing::Test {
 protected:
  static constexpr double kOwnerPos = 5;

  ComboFlight() : h(harnessName()), gm(h.launch(50, 45)), ctl(*gm.characters) {
    // The pool places its characters up to 30 m now, so that none is placed
    // on a figure a test puts near the owner while the flier stays short of 20 m.
    gm.setPX(kOwnerPos + 5.5);
    for (int guard = 0; guard < 10 && gm.charPos() < 30; ++guard) h.frame();
  }

  // The reaction starts between frames; its frame 1 is the next frame, after
  // that frame's flight step, as for one started from the hit test.
  void start(Play play, const HitState& s = {}) {
    gm.setPX(kOwnerPos + s.ahead);
    gm.setPY(s.height);
    gm.setVX(s.vx);
    gm.setVY(s.vy);
    gm.rot = s.rot;
    // Armed specials would raise a prompt instead.
    gm.Dova = gm.Halde = false;
    gm.slowDown(1000, 0);
    startFrame = h.next;
    switch (play) {
      case Play::SpecialDova:
        ctl.char_Dova->doCrash(s.vx, s.vy, kOwnerPos, true);
        break;
      case Play::SpecialHalde:
        ctl.char_Halde->doCrash(s.vx, s.vy, kOwnerPos, true);
        break;
      case Play::ComboDova:
        ctl.char_Dova->doCombo(kOwnerPos);
        break;
      case Play::ComboHalde:
        ctl.char_Halde->doCombo(kOwnerPos);
        break;
    }
  }

  CutinAnimation& cutin(Play play) {
    switch (play) {
      case Play::SpecialDova:
        return *ctl.char_Dova->specialAnimation;
      case Play::SpecialHalde:
        return *ctl.char_Halde->specialAnimation;
      case Play::ComboDova:
        return *ctl.char_Dova->comboAnimation;
      case Play::ComboHalde:
        return *ctl.char_Halde->comboAnimation;
    }
    throw std::logic_error("no such play");
  }

  // Runs frames of the play up to and including `n` (frame 1 is the first
  // after the start).
  void toFrame(int n) {
    while (h.next < startFrame + n) h.frame();
  }

  bool flierShown() const { return ctl.char_Morv->visible && !ctl.char_Morv->hidden; }

  Harness h;
  int64_t startFrame = 0;
  GameManager& gm;
  CharacterController& ctl;
};

}  // namespace skyhop::test
