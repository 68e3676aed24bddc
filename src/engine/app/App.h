#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/AppHost.h"
#include "engine/app/DesktopSettings.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/FullscreenSwitch.h"
#include "engine/app/InputScript.h"
#include "engine/app/Options.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"

struct SDL_Window;

namespace engine {

class Audio;
class AssetLoader;
class Storage;
class Renderer;
class HeadlessRenderer;
class HouseAds;
class OutboxAnalytics;

// The app: one window (or none, headless), 30 frames per second with one step
// per frame and no catch-up, the lifecycle notifications, and the services of
// the runtime. The game is built by the factory once everything stands.
class App : public AppHost, private Platform {
 public:
  explicit App(Options options);
  ~App() override;

  using GameFactory = std::function<std::shared_ptr<void>(App&)>;
  // Runs until the app exits; returns the process exit status.
  int run(const GameFactory& makeGame);

  const Options& options() const { return options_; }
  Runtime& runtime() { return *rt_; }
  // The installed data folder (assets, sounds, pictures).
  const std::filesystem::path& dataRoot() const { return dataRoot_; }

  // AppHost
  Stage& stage() override { return *stage_; }
  void startLayer() override { layerRunning_ = true; }
  void stopLayer() override { layerRunning_ = false; }
  bool layerRunning() const override { return layerRunning_; }
  Node& overlay() override { return *overlay_; }
  int screenWidth() const override { return screenW_; }
  int screenHeight() const override { return screenH_; }

  // Finds the data folder next to the binary (build tree) or in the installed
  // share folder.
  static std::optional<std::filesystem::path> findDataRoot();

  // Keys that are neither touches nor the window's own, for the game.
  std::function<void(const InputEvent&)> onKeyboard;
  void setFullscreen(bool on);
  bool fullscreen() const;
  const DesktopSettings& settings() const { return settings_; }
  SDL_Window* window() const { return window_; }

  // The analytics property the app is configured with; set before run().
  // Empty: the analytics service is not supported.
  std::string analyticsProperty;

 private:
  // Platform
  double screenDensity() const override;
  std::string manufacturer() const override;
  bool openURL(const std::string& url) override;
  void keepAwake(bool on) override;
  void exitApp() override { quit_ = true; }
  bool fewerFlashes() const override { return settings_.fewerFlashes; }

  int runHeadless();
  int runWindowed(const GameFactory& makeGame);
  void pollWindowEvents(std::vector<InputEvent>& input, int64_t frame);
  void updateScreenSize();
  void setUpServices();
  void dispatchKey(const InputEvent& e);
  void loadSettings();
  void saveSettings();
  void placeWindow();
  void rememberWindow();
  void switchFullscreen(bool on);
  bool windowAction(const InputEvent& key);
  void applyMute();
  void renderFrame();
  bool takeScreenshot(const std::string& path);

  Options options_;
  std::filesystem::path dataRoot_;
  std::unique_ptr<Runtime> rt_;
  std::shared_ptr<Stage> stage_;
  std::shared_ptr<Node> overlay_;
  std::unique_ptr<FrameLoop> loop_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<AssetLoader> assets_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<HouseAds> ads_;
  std::unique_ptr<OutboxAnalytics> analytics_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<HeadlessRenderer> shotRenderer_;
  std::shared_ptr<void> game_;
  SDL_Window* window_ = nullptr;
  std::optional<FullscreenSwitch> fullscreen_;
  std::FILE* record_ = nullptr;
  std::filesystem::path tempData_;
  bool layerRunning_ = false;
  bool active_ = true;  // the window has the focus
  DesktopSettings settings_;
  KeyTouches keyFinger_;
  bool quit_ = false;
  bool sdlVideo_ = false;
  int screenW_ = 0, screenH_ = 0;
  std::vector<std::string> openedUrls_;
  std::optional<InputScript> script_;
};

}  // namespace engine
