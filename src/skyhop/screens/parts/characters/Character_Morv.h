#pragma once

#include <memory>

#include "engine/core/Node.h"

namespace skyhop {

class GameManager;

// The flier. It stays at x 0 of the line-up and shows the flight's height and
// rotation; high up the view zooms out instead and it keeps its screen height.
class Character_Morv : public engine::Node {
 public:
  explicit Character_Morv(GameManager& gm);

  void launch();
  void moveIt(double py, int rot, double scale);

  // Its height in line-up units for a flight height and zoom scale.
  static double layerY(double py, double scale);

  std::shared_ptr<engine::Node> morv_fubar;  // on view from the launch on
  bool hidden = false;                       // a cut-in draws its own picture of the flier

 private:
  std::shared_ptr<engine::Node> fubar_;  // built with the world, shown at the launch
};

}  // namespace skyhop
