/*
 * Turns the flight steps of a cut-in into hook rows with negative ids and carries them out when
 * the rows fire. The hold taken at the start goes to the game manager at the hand-back, or is
 * released when the play stops.
 */
#include "skyhop/screens/parts/animations/TakeoverCutin.h"

#include "skyhop/screens/parts/CharacterController.h"

namespace skyhop {

namespace {
// Below the cut-ins' own ids.
enum Step { kHideFlier = -1, kTakeOverFlight = -2, kHandBackFlight = -3 };
}  // namespace

cutin::Rule TakeoverCutin::hideFlier(cutin::Guard g) { return cutin::hook(g, kHideFlier); }
cutin::Rule TakeoverCutin::takeOverFlight(cutin::Guard g) { return cutin::hook(g, kTakeOverFlight); }
cutin::Rule TakeoverCutin::handBackFlight(cutin::Guard g) { return cutin::hook(g, kHandBackFlight); }

TakeoverCutin::TakeoverCutin(GameManager& gm, const cutin::CutinScript& script)
    : CutinAnimation(script, Services::of(gm)), gm(gm) {}

void TakeoverCutin::startTakeover(Callback callback) {
  CutinAnimation::startAnimation(std::move(callback));
  // Rows guarded by atStart() have already run by now, before the flight is held.
  hold_ = gm.holdFlight();
}

void TakeoverCutin::stopped() { hold_.release(); }

void TakeoverCutin::hook(int id) {
  switch (id) {
    case kHideFlier:
      gm.characters->hideMorv();
      break;
    case kTakeOverFlight:
      takeOver();
      break;
    case kHandBackFlight: {
      // The cut-in sets the flight's state first; its answer then decides about gravity.
      const bool gravity = handBack();
      gm.handBack(hold_, gravity);
      break;
    }
    default:
      ownHook(id);
  }
}

}  // namespace skyhop
