#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "skyhop/screens/parts/meters/ShadowText.h"

namespace skyhop {

// A label, a distance and "m" in shadowed text, right-aligned on the origin:
// the HUD's small variant or the results screen's large one. Shared by
// MeterNow and MeterBest, which differ in their label.
class DistanceMeter : public engine::Node {
 public:
  void updateScore(const std::string& text) { value_->setText(text); }

  const ShadowText& label() const { return *label_; }
  const ShadowText& value() const { return *value_; }
  const ShadowText& unit() const { return *unit_; }

 protected:
  DistanceMeter(const std::string& label, bool large);

  std::shared_ptr<ShadowText> label_, value_, unit_;
};

}  // namespace skyhop
