#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppHost.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/InputScript.h"
#include "engine/app/Options.h"
#include "engine/app/Screenshots.h"
#include "engine/app/SessionRecorder.h"
#include "engine/app/SettingsKeeper.h"
#include "engine/core/AppDescription.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"

namespace engine {

class Audio;
class AssetLoader;
class AppWindow;
class Storage;
class HouseAds;
class OutboxAnalytics;
class WindowPlacement;
class DisplayTreeDumps;

// The app: one window (or none, headless), the lifecycle notifications and
// the services of the runtime, with the game built by the factory once
// everything stands. A loop drives it: start(), then stepFrame() once per
// frame until it returns false, then finish(). The headless and the window
// loops are in HeadlessLoop and WindowLoop; a loop driven from outside (a
// browser's frame callback) calls the same three.
class App : public AppHost, private Platform {
 public:
  App(AppDescription description, Options options);
  ~App() override;

  using GameFactory = std::function<std::shared_ptr<void>(App&)>;
  // Runs the headless or the window loop until the app exits; returns the
  // process exit status.
  int run(const GameFactory& makeGame);

  // Sets up the services, the window unless headless, and the game; the
  // platform's first resize notification follows. 0, or the exit status when
  // the app cannot start (the reason printed).
  int start(const GameFactory& makeGame);
  // Takes the window's pending events: its notifications are handled, its
  // input is appended for the coming frame.
  void pollWindow(std::vector<InputEvent>& input);
  // One frame at `clockMs` with the input of the gap before it: keys that
  // stand in for the finger, the recording, the frame, its picture and the
  // screenshots due. False once the app is to stop.
  bool stepFrame(int64_t clockMs, std::vector<InputEvent>& input);
  // The exit notification; the window's place and the settings are kept.
  // Returns the exit status.
  int finish();
  // Prints what stopped the app; the exit status for it.
  int fail(const std::exception& e) const;

  bool quitting() const { return quit_; }
  // How long the last frame's picture took to draw, in ms: the rest of
  // stepFrame() is the game's step.
  double lastDrawMs() const { return drawMs_; }
  bool loadingAssets() const;
  int64_t frame() const { return frame_; }
  const InputScript* script() const { return script_ ? &*script_ : nullptr; }
  // A screenshot or dump of a frame at or after `end`, which a run ending
  // there never reaches, would be silently missing: says so, returns true.
  bool reportUnreached(int64_t end) const;

  const AppDescription& description() const { return description_; }
  const Options& options() const { return options_; }
  Runtime& runtime() { return *rt_; }
  // The installed data folder (assets, sounds, pictures).
  const std::filesystem::path& dataRoot() const { return dataRoot_; }
  // Finds the data folder next to the binary (build tree) or in the installed
  // share folder.
  std::optional<std::filesystem::path> findDataRoot() const;

  // AppHost
  Stage& stage() override { return *stage_; }
  void startLayer() override { layerRunning_ = true; }
  void stopLayer() override { layerRunning_ = false; }
  bool layerRunning() const override { return layerRunning_; }
  Node& overlay() override { return *overlay_; }
  int screenWidth() const override { return screenW_; }
  int screenHeight() const override { return screenH_; }
  bool soundMuted() const override { return settings_.current().muted; }

  // Keys that are neither touches nor the window's own, for the game.
  std::function<void(const InputEvent&)> onKeyboard;
  void setFullscreen(bool on);
  bool fullscreen() const;
  const DesktopSettings& settings() const { return settings_.current(); }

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
  bool fewerFlashes() const override { return settings_.current().fewerFlashes; }
  double artDensityAtHand(double wanted) override;

  int openWindow();
  void setUpServices();
  std::filesystem::path recordsFolder();
  void dispatchKey(const InputEvent& e);
  bool windowAction(const InputEvent& key);
  void windowResized();
  void setActive(bool active);
  void applyMute();

  AppDescription description_;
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
  std::unique_ptr<AppWindow> window_;
  std::unique_ptr<WindowPlacement> placement_;
  std::shared_ptr<void> game_;
  SessionRecorder recorder_;
  std::unique_ptr<Screenshots> screenshots_;
  std::unique_ptr<DisplayTreeDumps> dumps_;
  SettingsKeeper settings_;
  KeyTouches keyFinger_;
  std::filesystem::path tempData_;
  std::optional<InputScript> script_;
  std::vector<std::string> openedUrls_;
  int64_t frame_ = 0;
  double drawMs_ = 0;
  int screenW_ = 0, screenH_ = 0;
  bool layerRunning_ = false;
  bool active_ = true;  // the window has the focus
  bool quit_ = false;
  bool failed_ = false;  // a screenshot or dump could not be written
};

}  // namespace engine
