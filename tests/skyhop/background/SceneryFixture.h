#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/core/Runtime.h"
#include "engine/core/Stage.h"
#include "skyhop/Units.h"

namespace skyhop {

class SpriteManager;

// A stage stepped on the virtual clock, with the baked art loaded once for
// the whole test program.
class SceneryFixture : public ::testing::Test {
 protected:
  SceneryFixture();
  ~SceneryFixture() override;

  static SpriteManager& sprites();

  // Runs the next `n` display frames.
  void step(int n = 1);

  engine::Runtime rt;
  std::shared_ptr<engine::Stage> stage = engine::make<engine::Stage>(kStageSize);
  engine::FrameLoop loop{rt, *stage};
  std::int64_t frame = 0;
};

}  // namespace skyhop
