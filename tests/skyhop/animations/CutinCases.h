#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CutinWorld.h"

namespace skyhop::test {

// Every cut-in of the crash, block and aerial sets, with how it is built and
// started and what its play must show at its edges.
struct CutinCase {
  std::string name;
  std::function<std::shared_ptr<CutinAnimation>(CutinWorld&)> make;
  std::function<void(CutinAnimation&, CutinAnimation::Callback)> start;
  int lastFrame;
  bool callsBack;
  bool poseStays;                                  // stop-only: the elements stay after the last frame
  std::map<int, std::vector<std::string>> sounds;  // frame of the play → operations
  int shakeFrame = 0;                              // the frame that asks for a shake of 10, if any
};

void PrintTo(const CutinCase& c, std::ostream* os);
const std::vector<CutinCase>& cutinCases();
const CutinCase& cutinCase(const std::string& name);

}  // namespace skyhop::test
