#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Stage;

// The display trees asked for on the command line (--dump N:FILE): at frame
// N, after its updates and before it is drawn, the whole tree as one JSON
// document. Frames that dump nothing cost a look at the list.
class DisplayTreeDumps {
 public:
  DisplayTreeDumps(std::vector<std::pair<int64_t, std::string>> wanted, std::string programName);

  // Writes every dump due at `frame`; false when one cannot be written (the
  // message names the file and why).
  bool write(int64_t frame, int64_t clockMs, const Stage& stage) const;

 private:
  std::vector<std::pair<int64_t, std::string>> wanted_;
  std::string programName_;
};

}  // namespace engine
