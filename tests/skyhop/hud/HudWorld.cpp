/*
 * Builds a game screen on blank atlas pages with regions of set sizes, recorder services and a
 * storage folder per test, all wired into one Runtime. The constructor fills the storage, sets up
 * the runtime and the frame loop, runs frames until the atlases are loaded and only then makes the
 * screen manager. From there the helpers either run a frame with the given input or search the
 * node tree for parts of the present game. The destructor takes the screens down before the stage.
 */
#include "HudWorld.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "ScratchFolders.h"
#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/ScreenManager.h"
#include "skyhop/screens/TitleScreen.h"
#include "skyhop/screens/parts/InterfaceManager.h"
#include "skyhop/utils/SoundManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop::hudtest {

namespace fs = std::filesystem;

namespace {

// Two pixels per unit: the largest picture, 1400 x 800 units, fills a page.
constexpr double kDensity = 0.5;
constexpr int kPageW = 700, kPageH = 400;

// Nothing is drawn on the surface, and SDL hands it out zeroed, so the file is a fully transparent
// picture of the given size.
void writePng(const fs::path& file, int w, int h) {
  fs::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s || IMG_SavePNG(s, file.string().c_str()) != 0)
    throw std::runtime_error("cannot write " + file.string());
  SDL_FreeSurface(s);
}

// The size in pixels of a drawn key, from its SVG's width and height; a key
// not drawn yet gets a small square.
std::pair<int, int> artSize(std::string_view key) {
  std::ifstream in(fs::path(SKYHOP_ART_KEYS_DIR) / (std::string(key) + ".svg"));
  if (!in) return {2, 2};
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string svg = ss.str();
  const std::regex attr(R"re(<svg[^>]*?\swidth="([0-9.]+)"[^>]*?\sheight="([0-9.]+)")re");
  std::smatch m;
  if (!std::regex_search(svg, m, attr)) return {2, 2};
  // Fractions round up, so 101 units at 0.5 give 51 pixels; the page size then caps the result to
  // keep the region on its page.
  const int w = static_cast<int>(std::ceil(std::stod(m[1].str()) * kDensity));
  const int h = static_cast<int>(std::ceil(std::stod(m[2].str()) * kDensity));
  return {std::min(w, kPageW), std::min(h, kPageH)};
}

// Written once per process (ctest runs tests side by side, each in its own):
// every texture key on one blank page per folder. Removed at exit.
struct DataFolder {
  fs::path root = fs::path(::testing::TempDir()) / ("skyhop_hud_data_" + std::to_string(::getpid()));
  DataFolder() {
    fs::remove_all(root);
    writePng(root / "lib/misc/misc0.png", kPageW, kPageH);
    writePng(root / "lib/textures/all/100/page0.png", kPageW, kPageH);
    std::ofstream misc(root / "lib/misc/atlas.map");
    std::ofstream atlas(root / "lib/textures/all/100/atlas.map");
    misc << "page misc0.png\n";
    atlas << "page page0.png\n";
    for (std::string_view key : SpriteManager::kTextureKeys) {
      const auto [w, h] = artSize(key);
      std::ofstream& map = (key == "howto_high" || key == "Sky") ? misc : atlas;
      // Every region starts at 0 0, so they lie on top of one another; on a blank page only their
      // sizes matter.
      map << "tex " << SpriteManager::lookupName(key) << " 0 0 0 " << w << ' ' << h << ' ' << kDensity
          << '\n';
    }
  }
  ~DataFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const fs::path& dataFolder() {
  static const DataFolder folder;
  return folder.root;
}

std::string testName() {
  // There is a current test only while one runs, so a HudWorld has to be built inside a test or
  // its fixture.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace

engine::Node* findNamed(engine::Node& root, const std::string& name) {
  if (root.name == name) return &root;
  for (const auto& c : root.children())
    if (engine::Node* n = findNamed(*c, name)) return n;
  return nullptr;
}

HudWorld::HudWorld(const std::optional<std::string>& best)
    : storageDir(fs::path(::testing::TempDir()) /
                 ("skyhop_hud_storage_" + testName() + "_" + std::to_string(::getpid()))),
      stage(engine::make<engine::Stage>(kStageSize)) {
  fs::remove_all(storageDir);
  removeAtExit(storageDir);
  fs::create_directories(storageDir);
  stage->attach();
  for (std::string_view s : SoundManager::kAssets) audio.setLength(std::string(s), 1000);
  assets = std::make_unique<engine::AssetLoader>(dataFolder());
  storage = std::make_unique<engine::Storage>(storageDir);
  // Stored before the screen manager is built, so the first game already finds it.
  if (best) {
    EXPECT_FALSE(storage->open("skhp").set("datarecord", *best));
  }
  rt.platform = &platform;
  rt.audio = &audio;
  rt.ads = &ads;
  rt.assets = assets.get();
  rt.storage = storage.get();
  rt.stage = stage.get();
  rt.random.seed(7);
  loop = std::make_unique<engine::FrameLoop>(rt, *stage);

  bool loaded = false;
  sound = engine::make<SoundManager>();
  // The callback writes to a local of this constructor, so it has to fire before the constructor
  // ends; the loop below allows ten frames for that, and then the throw stops the set-up.
  sprites = std::make_unique<SpriteManager>([&loaded] { loaded = true; });
  for (int guard = 0; guard < 10 && !loaded; ++guard) frame();
  if (!loaded) throw std::runtime_error("the atlases never loaded");
  screens = engine::make<ScreenManager>(sound, *sprites);
  stage->addChild(screens);
  frame();
}

HudWorld::~HudWorld() {
  // Members are destroyed only after this body, so the screens and the stage come down while the
  // loader, storage and recorders that rt points to still exist.
  screens->clear();
  stage->dispose();
  stage->drainReleasePool();
  std::error_code ec;
  fs::remove_all(storageDir, ec);
}

void HudWorld::frame(const std::vector<engine::InputEvent>& input) { loop->runVirtualFrame(next++, input); }

void HudWorld::down(double x, double y, int finger) {
  engine::InputEvent e;
  e.touchId = finger;
  // The event carries the number of the frame that takes it: with next at 5 the event says 5,
  // frame() runs 5, and next becomes 6.
  e.frame = next;
  e.kind = engine::InputEvent::Kind::Down;
  e.x = x;
  e.y = y;
  frame({e});
}

void HudWorld::up(double x, double y, int finger) {
  engine::InputEvent e;
  e.touchId = finger;
  e.frame = next;
  e.kind = engine::InputEvent::Kind::Up;
  e.x = x;
  e.y = y;
  frame({e});
}

GameManager& HudWorld::game() { return *screens->gameManager; }

InterfaceManager& HudWorld::hud() {
  auto* hud = findIn<InterfaceManager>(game());
  if (!hud) throw std::runtime_error("no HUD: the world is not built");
  return *hud;
}

TitleScreen& HudWorld::title() { return *findIn<TitleScreen>(game()); }

engine::Node& HudWorld::titlePart(const std::string& name) {
  engine::Node* n = findNamed(title(), name);
  if (!n) throw std::runtime_error("the title screen has no part named " + name);
  return *n;
}

engine::Node* HudWorld::hitAt(double x, double y) { return stage->hitTest({x, y}); }

std::optional<std::string> HudWorld::storedBest() const {
  // A second Storage on the same folder has to read the files, so a value held only in memory by
  // the world's own storage would not show up.
  engine::Storage fresh(storageDir);
  return fresh.open("skhp").get("datarecord");
}

}  // namespace skyhop::hudtest
