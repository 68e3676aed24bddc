/*
 * Checks the list of requested dumps against the current frame and writes the stage's tree as JSON
 * to each file that matches.
 */
#include "engine/app/DisplayTreeDumps.h"

#include <iostream>

#include "engine/core/OutputFile.h"
#include "engine/display/DisplayTreeJson.h"

namespace engine {

DisplayTreeDumps::DisplayTreeDumps(std::vector<std::pair<int64_t, std::string>> wanted,
                                   std::string programName)
    : wanted_(std::move(wanted)), programName_(std::move(programName)) {}

bool DisplayTreeDumps::write(int64_t frame, int64_t clockMs, const Stage& stage) const {
  for (const auto& [at, path] : wanted_) {
    // The search goes on after a match, so the list needs no order and one frame can go to several
    // files; the first failure skips the rest.
    if (at != frame) continue;
    const std::string error = OutputFile::writeWhole(path, DisplayTreeJson::document(frame, clockMs, stage));
    if (error.empty()) continue;
    std::cerr << programName_ << ": --dump " << at << ":" << path << ": " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace engine
