/*
 * Attaches a stage for each test, disposes it afterwards and steps the frame loop by an increasing
 * frame number.
 */
#include "SceneryFixture.h"

#include "engine/assets/AssetLoader.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

SceneryFixture::SceneryFixture() {
  stage->attach();
  rt.stage = stage.get();
}

SceneryFixture::~SceneryFixture() { stage->dispose(); }

SpriteManager& SceneryFixture::sprites() {
  struct Loaded {
    // Declared before the manager, so it is destroyed after it; the static below keeps both until
    // the program ends.
    engine::AssetLoader loader{SKYHOP_TEST_DATA_DIR};
    std::unique_ptr<SpriteManager> manager;
    Loaded() {
      engine::Runtime::current().assets = &loader;
      manager = std::make_unique<SpriteManager>([] {});
      while (loader.step()) {
      }
    }
  };
  static Loaded loaded;
  return *loaded.manager;
}

void SceneryFixture::step(int n) {
  for (int i = 0; i < n; ++i) loop.runVirtualFrame(++frame);
}

}  // namespace skyhop
