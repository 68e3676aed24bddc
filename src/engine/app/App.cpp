#include "engine/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/app/WindowKeys.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/RecorderAudio.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderError.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/services/HouseAds.h"
#include "engine/services/OutboxAnalytics.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
constexpr int kFps = 30;

std::filesystem::path makeTempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "skyhop-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// Said on stderr and in the trace; the game goes on either way.
void reportStorageProblem(Trace& trace, const StorageProblem& problem) {
  const bool damaged = problem.kind == StorageProblem::Kind::damaged;
  if (damaged) {
    std::cerr << "skyhop: " << problem.file.string() << " is damaged (" << problem.reason
              << "): it reads as empty and is kept aside at the next save\n";
  } else {
    std::cerr << "skyhop: cannot save " << problem.file.string() << ": " << problem.reason
              << "; the next save tries again\n";
  }
  trace.event(damaged ? "recordDamaged" : "saveFailed",
              [&](JsonObject& o) { o.str("file", problem.file.string()).str("reason", problem.reason); });
}
}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
  game_.reset();
  ads_.reset();
  if (stage_) stage_->dispose();
  stage_.reset();
  overlay_.reset();
  loop_.reset();
  shotRenderer_.reset();
  renderer_.reset();
  audio_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (record_) std::fclose(record_);
  if (!tempData_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempData_, ec);
  }
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

std::optional<std::filesystem::path> App::findDataRoot() {
  std::filesystem::path base;
  if (char* b = SDL_GetBasePath()) {
    base = b;
    SDL_free(b);
  }
  const std::filesystem::path candidates[] = {
      // The build tree, then an install: <prefix>/bin/skyhop beside <prefix>/share/skyhop.
      base / "data", base / ".." / "data", base / ".." / "share" / "skyhop"};
  for (const auto& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_directory(c / "lib", ec)) return std::filesystem::weakly_canonical(c, ec);
  }
  return std::nullopt;
}

void App::setUpServices() {
  rt_ = std::make_unique<Runtime>();
  uint64_t seed = options_.seed.value_or(0);
  if (!options_.seed && script_ && script_->seed) {
    seed = *script_->seed;  // a recording replays with its own seed
  } else if (!options_.seed) {
    seed = options_.headless ? 1 : static_cast<uint64_t>(SDL_GetPerformanceCounter());
  }
  rt_->random.seed(seed);
  if (record_) std::fprintf(record_, "seed %llu\n", static_cast<unsigned long long>(seed));

  stage_ = make<Stage>();
  stage_->attach();
  overlay_ = make<Node>();
  rt_->stage = stage_.get();
  rt_->platform = this;
  loop_ = std::make_unique<FrameLoop>(*rt_, *stage_);
  loop_->onKey = [this](const InputEvent& e) { dispatchKey(e); };

  assets_ = std::make_unique<AssetLoader>(dataRoot_);
  rt_->assets = assets_.get();

  std::filesystem::path dataDir = options_.dataDir;
  if (dataDir.empty() && options_.headless) {
    // A headless run never touches the player's own records unless told to.
    tempData_ = makeTempFolder();
    dataDir = tempData_;
  } else if (dataDir.empty()) {
    if (char* p = SDL_GetPrefPath("skyhop", "skyhop")) {
      dataDir = p;
      SDL_free(p);
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  storage_ = std::make_unique<Storage>(dataDir, [trace = &rt_->trace](const StorageProblem& problem) {
    reportStorageProblem(*trace, problem);
  });
  rt_->storage = storage_.get();
  loadSettings();

  ads_ = std::make_unique<HouseAds>(*overlay_, rt_->timers, [this] {
    return HouseAds::Screen{screenW_, screenH_, screenDensity(), stage_->viewport()};
  });
  rt_->ads = ads_.get();
  analytics_ = std::make_unique<OutboxAnalytics>(dataDir / "analytics-outbox.jsonl",
                                                 dataDir.empty() ? std::string() : analyticsProperty);
  rt_->analytics = analytics_.get();

  if (options_.headless) {
    audio_ = std::make_unique<RecorderAudio>(dataRoot_ / "sounds");
  } else {
    audio_ = std::make_unique<MixerAudio>(dataRoot_ / "sounds");
  }
  rt_->audio = audio_.get();
  applyMute();

  if (!options_.traceFile.empty() && !rt_->trace.open(options_.traceFile))
    throw std::runtime_error(options_.traceFile + ": cannot write the trace file");
}

double App::screenDensity() const {
  if (options_.headless || !window_) return 160;
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    return ddpi;
  return 160;
}

std::string App::manufacturer() const { return SDL_GetPlatform(); }

bool App::openURL(const std::string& url) {
  if (!isWebAddress(url)) return false;
  openedUrls_.push_back(url);
  if (options_.headless) return true;
  return SDL_OpenURL(url.c_str()) == 0;
}

void App::keepAwake(bool on) {
  if (options_.headless) return;
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void App::loadSettings() {
  settings_ = DesktopSettings::load(*storage_);
  if (options_.fewerFlashes && *options_.fewerFlashes != settings_.fewerFlashes) {
    settings_.fewerFlashes = *options_.fewerFlashes;
    saveSettings();
  }
}

// A failed save has been reported by the storage with its reason; the
// changes stay pending and go with the next save.
void App::saveSettings() {
  if (storage_) settings_.save(*storage_);
}

// The player's mute key and an inactive window both silence everything.
void App::applyMute() {
  if (audio_) audio_->setMuted(settings_.muted || !active_);
}

bool App::windowAction(const InputEvent& key) {
  switch (windowActionFor(key.key)) {
    case WindowAction::ToggleFullscreen:
      if (key.keyDown) setFullscreen(!fullscreen());
      return true;
    case WindowAction::ToggleMute:
      if (key.keyDown) {
        settings_.muted = !settings_.muted;
        applyMute();
        saveSettings();
      }
      return true;
    case WindowAction::None:
      break;
  }
  return false;
}

void App::dispatchKey(const InputEvent& e) {
  if (e.key == "back") {
    if (onKey) onKey(Key::Back);
    return;
  }
  if (onKeyboard) onKeyboard(e);
}

int App::run(const GameFactory& makeGame) {
  try {
    auto root = findDataRoot();
    if (!root) {
      std::cerr << "skyhop: cannot find the game's data folder (lib/) next to the program\n";
      return 1;
    }
    dataRoot_ = *root;
    if (!options_.inputFile.empty()) {
      script_ = InputScript::read(options_.inputFile);
      if (auto error = options_.adopt(script_->options)) throw InputError(options_.inputFile + ": " + *error);
    }
    if (!options_.recordFile.empty()) {
      record_ = std::fopen(options_.recordFile.c_str(), "w");
      if (!record_) {
        std::cerr << "skyhop: " << options_.recordFile << ": cannot write the recording\n";
        return 1;
      }
    }
    return options_.headless ? (setUpServices(), game_ = makeGame(*this), runHeadless())
                             : runWindowed(makeGame);
  } catch (const std::exception& e) {
    std::cerr << "skyhop: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace engine

namespace engine {

int App::runHeadless() {
  screenW_ = options_.width;
  screenH_ = options_.height;
  const InputScript* script = script_ ? &*script_ : nullptr;
  const int64_t frames =
      options_.frames.value_or(script && script->lastFrame() >= 0 ? script->lastFrame() + 1 : 300);
  // A picture of a frame the run never reaches would be silently missing.
  const auto unreached = [&](int64_t end) {
    for (const auto& [frame, file] : options_.screenshots) {
      if (frame < end) continue;
      std::cerr << "skyhop: --screenshot " << frame << ":" << file << ": the run ends before frame " << frame
                << " (its last frame is " << end - 1 << ")\n";
      return true;
    }
    return false;
  };
  if (unreached(frames)) return 1;
  int64_t ran = 0;
  // The platform sends one resize notification after start-up.
  if (onResize) onResize();
  size_t cursor = 0;
  std::vector<InputEvent> input;
  input.reserve(16);
  for (int64_t f = 0; f < frames && !quit_; ++f) {
    input.clear();
    int64_t clock = Clock::virtualFrameTime(f);
    if (script) {
      while (cursor < script->events.size() && script->events[cursor].frame < f) ++cursor;
      for (; cursor < script->events.size() && script->events[cursor].frame == f; ++cursor) {
        const InputEvent& e = script->events[cursor];
        if (e.kind == InputEvent::Kind::Clock)
          clock = e.clockMs;
        else
          input.push_back(e);
      }
    }
    keyFinger_.translate(input, *stage_, keyTouches);
    loop_->runFrame(f, clock, input, layerRunning_);
    for (const auto& [frame, file] : options_.screenshots)
      if (frame == f && !takeScreenshot(file)) return 1;
    ran = f + 1;
  }
  if (onExit) onExit();
  // The back key may end the run early.
  return unreached(ran) ? 1 : 0;
}

// What the renderer draws into, read afresh: the picture must fit that, and
// a fullscreen change need not come with a size event.
void App::updateScreenSize() {
  int w = 0, h = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h) != 0)
    SDL_GetWindowSizeInPixels(window_, &w, &h);
  screenW_ = w;
  screenH_ = h;
}

void App::setFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  if (on) rememberWindow();
  switchFullscreen(on);
  settings_.fullscreen = on;
  saveSettings();
  updateScreenSize();
  if (onResize) onResize();
}

void App::switchFullscreen(bool on) {
  SDL_Rect back{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width, options_.height};
  if (const auto& w = settings_.window) back = {w->x, w->y, w->width, w->height};
  fullscreen_->set(on, back);
}

// The windowed place only: a fullscreen, maximised or minimised window keeps
// the place it will go back to.
void App::rememberWindow() {
  if (!window_ || fullscreen() ||
      (SDL_GetWindowFlags(window_) &
       (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
    return;
  DesktopSettings::Window w;
  SDL_GetWindowPosition(window_, &w.x, &w.y);
  SDL_GetWindowSize(window_, &w.width, &w.height);
  if (DesktopSettings::parseWindow(DesktopSettings::formatWindow(w))) settings_.window = w;
}

// Puts the window where it was last time, if that place is still on a
// display; a size given on the command line wins.
void App::placeWindow() {
  if (settings_.window && !options_.sizeGiven) {
    DesktopSettings::Window w = *settings_.window;
    // Enough of the title bar on some display to grab it.
    const SDL_Rect grip{w.x, w.y, std::min(w.width, 100), 40};
    int display = -1;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n && display < 0; ++i) {
      SDL_Rect bounds, overlap;
      if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && SDL_IntersectRect(&grip, &bounds, &overlap))
        display = i;
    }
    // No larger than the display it opens on, and all of it on there.
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(display >= 0 ? display : std::max(0, SDL_GetWindowDisplayIndex(window_)),
                                   &bounds) == 0) {
      w = DesktopSettings::fitInto(w, {bounds.x, bounds.y, bounds.w, bounds.h});
    }
    SDL_SetWindowSize(window_, w.width, w.height);
    if (display >= 0) SDL_SetWindowPosition(window_, w.x, w.y);
  }
  if (settings_.fullscreen) switchFullscreen(true);
  SDL_ShowWindow(window_);
  rememberWindow();
}

bool App::fullscreen() const { return fullscreen_ && fullscreen_->on(); }

void App::pollWindowEvents(std::vector<InputEvent>& input, int64_t frame) {
  SDL_Event ev;
  int winW = 1, winH = 1;
  SDL_GetWindowSize(window_, &winW, &winH);
  const double toPixelsX = winW > 0 ? static_cast<double>(screenW_) / winW : 1;
  const double toPixelsY = winH > 0 ? static_cast<double>(screenH_) / winH : 1;
  auto touchAt = [&](InputEvent::Kind kind, int wx, int wy) {
    const Point p = stage_->windowToStage(wx * toPixelsX, wy * toPixelsY);
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    input.push_back(e);
  };
  while (SDL_PollEvent(&ev)) {
    if (renderer_) renderer_->handleEvent(ev);
    switch (ev.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            updateScreenSize();
            rememberWindow();
            if (onResize) onResize();
            break;
          case SDL_WINDOWEVENT_MOVED:
            rememberWindow();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            active_ = true;
            applyMute();
            if (onActivate) onActivate();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            active_ = false;
            applyMute();
            if (onDeactivate) onDeactivate();
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) touchAt(InputEvent::Kind::Down, ev.button.x, ev.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT) touchAt(InputEvent::Kind::Up, ev.button.x, ev.button.y);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Keycode k = ev.key.keysym.sym;
        InputEvent e;
        e.frame = frame;
        e.kind = InputEvent::Kind::Key;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
          if (ev.type != SDL_KEYDOWN || ev.key.repeat) break;
          e.key = "back";
        } else {
          if (ev.key.repeat) break;
          const char* name = SDL_GetKeyName(k);
          e.key = name && *name ? name : "unknown";
          for (char& c : e.key)
            c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          e.keyDown = ev.type == SDL_KEYDOWN;
          if (ev.key.keysym.mod & KMOD_ALT) e.key = "alt+" + e.key;
          if (ev.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) e.key = "ctrl+" + e.key;
          if (windowAction(e)) break;
        }
        input.push_back(e);
        break;
      }
      default:
        break;
    }
  }
}

int App::runWindowed(const GameFactory& makeGame) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if ((!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver)) {
    std::cerr << "skyhop: no display found (DISPLAY is not set). Start it from a desktop session, or run "
                 "headless: skyhop --headless --help\n";
    return 2;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "skyhop: cannot open the display: " << SDL_GetError() << "\n";
    return 2;
  }
  sdlVideo_ = true;
  window_ =
      SDL_CreateWindow("Skyhop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                       options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) {
    std::cerr << "skyhop: cannot open a window: " << SDL_GetError() << "\n";
    return 2;
  }
  SDL_SetWindowMinimumSize(window_, 350, 200);
  fullscreen_.emplace(window_);
  renderer_ = createWindowRenderer(window_);
  updateScreenSize();
  setUpServices();
  placeWindow();
  updateScreenSize();
  if (record_)
    for (const auto& option : options_.replayOptions(screenW_, screenH_, settings_.fewerFlashes))
      std::fprintf(record_, "%s\n", formatOptionLine(option).c_str());
  game_ = makeGame(*this);
  if (onResize) onResize();

  const uint64_t start = SDL_GetTicks64();
  int64_t frame = 0;
  uint64_t nextFrameAt = start;
  std::vector<InputEvent> input;
  input.reserve(32);
  while (!quit_) {
    input.clear();
    pollWindowEvents(input, frame);
    if (quit_) break;
    // Keys that stand in for the finger are recorded as the touches they make.
    keyFinger_.translate(input, *stage_, keyTouches);
    const int64_t clock = static_cast<int64_t>(SDL_GetTicks64() - start);
    if (record_) {
      std::fprintf(record_, "%lld clock %lld\n", static_cast<long long>(frame),
                   static_cast<long long>(clock));
      for (const auto& e : input) std::fprintf(record_, "%s\n", formatInputEvent(e).c_str());
      // A session that ends in a crash keeps its recording up to there.
      std::fflush(record_);
    }
    loop_->runFrame(frame, clock, input, layerRunning_);
    if (layerRunning_) renderFrame();
    ++frame;
    // One step per frame, no catch-up: a late frame moves the schedule on.
    nextFrameAt += 1000 / kFps + ((frame % 3) == 0 ? 1 : 0);
    const uint64_t now = SDL_GetTicks64();
    if (nextFrameAt > now)
      SDL_Delay(static_cast<uint32_t>(nextFrameAt - now));
    else
      nextFrameAt = now;
  }
  if (onExit) onExit();
  rememberWindow();
  saveSettings();
  if (record_) std::fflush(record_);
  return 0;
}

void App::renderFrame() {
  if (!renderer_) return;
  ads_->arrange();
  renderer_->render(*stage_, overlay_.get());
  renderer_->present();
}

bool App::takeScreenshot(const std::string& path) {
  try {
    if (!shotRenderer_) shotRenderer_ = std::make_unique<HeadlessRenderer>(screenW_, screenH_);
    ads_->arrange();
    shotRenderer_->render(*stage_, overlay_.get());
    shotRenderer_->saveScreenshot(path);
  } catch (const std::exception& e) {
    std::cerr << "skyhop: " << e.what() << "\n";
    return false;
  }
  return true;
}

}  // namespace engine
