#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {

// What the engine knows of the application it runs, handed in by the
// program's main(): the engine itself names no game.
struct AppDescription {
  std::string title;          // the window's title
  std::string name;           // the program's name in its messages and temporary folders
  std::string dataFolder;     // the player's own folder, under the platform's per-user place
  std::string installFolder;  // the installed data, <prefix>/share/<installFolder>
  Size stage;                 // the virtual stage in units; fixed for the run
  std::string defaultFont;    // the font of a text field that names none
};

}  // namespace engine
