#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended };

// One phase of one touch, as it bubbles from its target up to the stage.
class TouchEvent {
 public:
  int id = 0;  // which finger (or the mouse, or the keyboard)
  TouchPhase phase = TouchPhase::Began;
  Point stagePoint;
  Node* target = nullptr;         // found at the begin phase, kept for later phases
  Node* currentTarget = nullptr;  // the object whose listener is running
  bool beganOnStage = true;       // false for a touch whose begin was never dispatched

  bool began() const { return phase == TouchPhase::Began; }
  bool ended() const { return phase == TouchPhase::Ended; }
  // The touch point in the frame of `space`.
  Point location(const Node* space) const;
  // True when the target is `n` or one of its descendants.
  bool isOn(const Node* n) const;

  void stopPropagation() { stopped_ = true; }
  bool stopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

}  // namespace engine
