#pragma once

#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/animations/CutinAnimation.h"

namespace skyhop {

// A special or combo cut-in, which takes the flight over: it holds the
// flight from its start until it hands it back (or its play ends), may hide
// the flier figure while it draws a picture of its own, and at the hand-back
// shows the figure again. Its rows name these steps with hideFlier,
// takeOverFlight and handBackFlight; the cut-in says what its takeover and
// its hand-back do to the flight.
class TakeoverCutin : public CutinAnimation {
 public:
  static cutin::Rule hideFlier(cutin::Guard g);
  static cutin::Rule takeOverFlight(cutin::Guard g);
  static cutin::Rule handBackFlight(cutin::Guard g);

  bool holdsFlight() const { return hold_.held(); }

 protected:
  TakeoverCutin(GameManager& gm, const cutin::CutinScript& script);

  // Starts a play that holds the flight.
  void startTakeover(Callback callback);
  virtual void takeOver() = 0;
  // Sets the flight's state for the hand-back; true when gravity comes back.
  virtual bool handBack() = 0;
  // The rows the cut-in names with its own ids, 0 and up.
  virtual void ownHook(int id) { (void)id; }

  void stopped() override;

  GameManager& gm;

 private:
  void hook(int id) final;

  GameManager::FlightHold hold_;
};

}  // namespace skyhop
