#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HeadlessRenderer;
class Node;
class Stage;

// The pictures asked for on the command line (--screenshot N:FILE.png),
// drawn by the software renderer at the screen's size after their frame.
class Screenshots {
 public:
  Screenshots(std::vector<std::pair<int64_t, std::string>> wanted, std::string programName);
  ~Screenshots();

  bool dueAt(int64_t frame) const;
  // Saves every picture due at `frame`; false when one cannot be written
  // (the message names the file).
  bool take(int64_t frame, const Stage& stage, const Node* overlay, int width, int height);

 private:
  std::vector<std::pair<int64_t, std::string>> wanted_;
  std::string programName_;
  std::unique_ptr<HeadlessRenderer> renderer_;
};

}  // namespace engine
