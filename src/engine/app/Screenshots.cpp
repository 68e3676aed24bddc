/*
 * Draws the requested frames off screen and saves them. take() builds the renderer at the first
 * due picture and keeps it, so a run without pictures never creates one, and later calls draw at
 * the first size whatever they pass.
 */
#include "engine/app/Screenshots.h"

#include <algorithm>
#include <iostream>

#include "engine/render/HeadlessRenderer.h"

namespace engine {

Screenshots::Screenshots(std::vector<std::pair<int64_t, std::string>> wanted, std::string programName)
    : wanted_(std::move(wanted)), programName_(std::move(programName)) {}

// Defined here because unique_ptr needs the complete HeadlessRenderer to delete it.
Screenshots::~Screenshots() = default;

bool Screenshots::dueAt(int64_t frame) const {
  return std::any_of(wanted_.begin(), wanted_.end(), [frame](const auto& w) { return w.first == frame; });
}

bool Screenshots::take(int64_t frame, const Stage& stage, const Node* overlay, int width, int height) {
  for (const auto& [at, path] : wanted_) {
    // One frame may be wanted under several paths, so the search goes on after a match.
    if (at != frame) continue;
    try {
      // The first picture fixes the size, as the screen's size is fixed headless.
      if (!renderer_) renderer_ = std::make_unique<HeadlessRenderer>(width, height);
      renderer_->render(stage, overlay);
      renderer_->saveScreenshot(path);
    } catch (const std::exception& e) {
      std::cerr << programName_ << ": " << e.what() << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace engine
