#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/InputEvent.h"
#include "engine/core/Geometry.h"

namespace engine {

class Node;
class Stage;

// A key that stands in for the finger: at the centre of the first of the
// named objects that a finger could press there, else at a fixed stage point
// if there is one.
struct KeyTouch {
  std::string key;  // a key name as in input scripts: "space", "p"
  std::optional<Point> point;
  std::vector<std::string> targets;
};

// Keys that stand in for the finger. A key going down begins a touch and
// going up ends it, either at a fixed stage point or at the centre of a
// named object, the latter only while a touch there would reach that object
// (a disabled button is not pressed by its key). There is one finger: while
// the mouse or a key holds a touch, other downs are dropped, and only the
// holder's release ends it. Key repeats and keys with a modifier held are
// not touches.
class KeyTouches {
 public:
  // Rewrites one frame's input in place: bound keys become touches, touches
  // that would make a second finger are dropped, other events pass as they are.
  void translate(std::vector<InputEvent>& input, Stage& stage, const std::vector<KeyTouch>& bindings);

  // True while the mouse or a key holds the touch.
  bool holding() const { return holder_ != Holder::None; }

  // The object of that name on the stage, searched depth first, or null.
  static Node* findNamed(Node& root, const std::string& name);

 private:
  enum class Holder { None, Pointer, Key };

  static std::optional<Point> pointFor(const KeyTouch& b, Stage& stage);
  static std::optional<Point> centreOf(const std::string& target, Stage& stage);

  Holder holder_ = Holder::None;
  std::string heldKey_;
  Point heldAt_{};
};

}  // namespace engine
