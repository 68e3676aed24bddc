#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Stage.h"

namespace engine {

// The display tree as data, for looking at a frame from outside: every
// node's local transform, opacity and visibility exactly as held, what it
// draws, and the game class that owns it. Children in drawing order.
class DisplayTreeJson {
 public:
  // The whole tree of frame `frame` as one document: the frame, the clock in
  // ms, the stage's size in units and the stage as the root node.
  static std::string document(int64_t frame, int64_t clockMs, const Stage& stage);

  // Appends `root` and everything under it as one JSON object.
  static void append(std::string& out, const Node& root);

  // The name of the game class a node is an instance of ("Anim_Crash_Grondel"),
  // or empty for the engine's own kinds of node.
  static std::string ownerOf(const Node& n);

  // The key a picture was fetched with: its atlas name without the file
  // extension.
  static std::string textureKey(const std::string& textureName);
};

}  // namespace engine
