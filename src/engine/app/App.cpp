/*
 * Brings up the services, the window unless headless, and the game, then carries them through one
 * frame after another and takes them down. start() settles the options first, since the later
 * steps read the size and seed from them. For each frame pollWindow() gathers window events into
 * an input list and stepFrame() consumes it. Quitting and failed pictures only set flags, which
 * stepFrame() turns into its false result. rt_ holds plain pointers to services owned here, so the
 * order in which they are made and released matters.
 */
#include "engine/app/App.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>
#include <iostream>

#include "engine/app/AppWindow.h"
#include "engine/app/DisplayTreeDumps.h"
#include "engine/app/HeadlessLoop.h"
#include "engine/app/WindowKeys.h"
#include "engine/app/WindowLoop.h"
#include "engine/app/WindowPlacement.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/RecorderAudio.h"
#include "engine/core/WebAddress.h"
#include "engine/services/HouseAds.h"
#include "engine/services/OutboxAnalytics.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
// Said on stderr and in the trace; the game goes on either way.
void reportStorageProblem(const std::string& program, Trace& trace, const StorageProblem& problem) {
  // Any kind other than damaged is told as a failed save, so a new kind of problem needs its own
  // branch here and in the trace event below.
  const bool damaged = problem.kind == StorageProblem::Kind::damaged;
  if (damaged) {
    std::cerr << program << ": " << problem.file.string() << " is damaged (" << problem.reason
              << "): it reads as empty and is kept aside at the next save\n";
  } else {
    std::cerr << program << ": cannot save " << problem.file.string() << ": " << problem.reason
              << "; the next save tries again\n";
  }
  trace.event(damaged ? "recordDamaged" : "saveFailed",
              [&](JsonObject& o) { o.str("file", problem.file.string()).str("reason", problem.reason); });
}
}  // namespace

App::App(AppDescription description, Options options)
    : description_(std::move(description)), options_(std::move(options)) {}

// Members are destroyed only after this body, which would be after SDL_Quit(), so those that must
// go earlier are reset by hand. The game goes first because it was built on this app, and ads_
// goes before overlay_, which it refers to. rt_ is still alive throughout.
App::~App() {
  game_.reset();
  ads_.reset();
  // stage_ is null when start() ended before setUpServices(), for example because no data folder
  // was found.
  if (stage_) stage_->dispose();
  stage_.reset();
  overlay_.reset();
  loop_.reset();
  screenshots_.reset();
  placement_.reset();
  window_.reset();
  audio_.reset();
  // Set only when recordsFolder() made a temporary folder, so a folder given in the options or the
  // player's own is not removed here.
  if (!tempData_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempData_, ec);
  }
  SDL_Quit();
}

std::optional<std::filesystem::path> App::findDataRoot() const {
  std::filesystem::path base;
  // SDL returns null when it cannot tell the program's folder; base then stays empty and the
  // candidates are relative to the current directory. The string belongs to the caller and is
  // freed with SDL_free().
  if (char* b = SDL_GetBasePath()) {
    base = b;
    SDL_free(b);
  }
  const std::filesystem::path candidates[] = {
      // The build tree, then an install: <prefix>/bin/<program> beside <prefix>/share/<install folder>.
      base / "data", base / ".." / "data", base / ".." / "share" / description_.installFolder};
  for (const auto& c : candidates) {
    std::error_code ec;
    // The first candidate holding a lib folder wins. The error code makes a missing or unreadable
    // folder count as no match instead of throwing.
    if (std::filesystem::is_directory(c / "lib", ec)) return std::filesystem::weakly_canonical(c, ec);
  }
  return std::nullopt;
}

int App::run(const GameFactory& makeGame) {
  try {
    // A status other than 0 means the app never came up, so no loop is entered. What start()
    // throws, such as refused options in an input file, becomes status 1 through fail().
    if (const int status = start(makeGame)) return status;
    return options_.headless ? runHeadlessLoop(*this) : runWindowLoop(*this);
  } catch (const std::exception& e) {
    return fail(e);
  }
}

int App::fail(const std::exception& e) const {
  std::cerr << description_.name << ": " << e.what() << "\n";
  return 1;
}

int App::start(const GameFactory& makeGame) {
  auto root = findDataRoot();
  if (!root) {
    std::cerr << description_.name << ": cannot find the game's data folder (lib/) next to the program\n";
    return 1;
  }
  dataRoot_ = *root;
  if (!options_.inputFile.empty()) {
    script_ = InputScript::read(options_.inputFile);
    // The script's options are merged before the window and the services are made, because both
    // read options_ when they are set up.
    if (auto error = options_.adopt(script_->options)) throw InputError(options_.inputFile + ": " + *error);
  }
  // Opened before setUpServices(), which already hands the seed to the recorder.
  if (!options_.recordFile.empty() && !recorder_.open(options_.recordFile)) {
    std::cerr << description_.name << ": cannot write the recording " << recorder_.error() << "\n";
    return 1;
  }
  screenshots_ = std::make_unique<Screenshots>(options_.screenshots, description_.name);
  dumps_ = std::make_unique<DisplayTreeDumps>(options_.dumps, description_.name);
  if (options_.headless) {
    // A headless screen has its size from the start, as a window has.
    screenW_ = options_.width;
    screenH_ = options_.height;
    setUpServices();
    game_ = makeGame(*this);
    recorder_.options(options_.replayOptions(screenW_, screenH_, settings_.current().fewerFlashes));
  } else {
    if (const int status = openWindow()) return status;
    setUpServices();
#ifndef __EMSCRIPTEN__
    // Pages are decoded on loading threads while the first frames run (a
    // page has no threads: there each is decoded when first drawn).
    assets_->decodeAhead(window_->alphaMode());
    // And uploaded as they load: a picture first shown in play waits for none.
    assets_->whenPageLoaded([this](const Texture& t) { window_->upload(t); });
    assets_->whenPageComing([this](const std::shared_ptr<TexturePage>& p) { window_->makeRoom(p); });
    // A page's canvas has the size the page gives it.
    placement_ = std::make_unique<WindowPlacement>(window_->sdl(), settings_.current(), options_.width,
                                                   options_.height);
    placement_->place(options_.sizeGiven);
#else
    SDL_ShowWindow(window_->sdl());
#endif
    // Placing the window may have changed the size openWindow() took, so it is read again before
    // the recording and the game use it.
    windowResized();
    recorder_.options(options_.replayOptions(screenW_, screenH_, settings_.current().fewerFlashes));
    game_ = makeGame(*this);
  }
  // The platform sends one resize notification after start-up.
  if (onResize) onResize();
  // The game's text styles and the viewport are known now: their glyphs are
  // made while the pages load.
  if (window_) window_->prepareText(*stage_);
  return 0;
}

bool App::loadingAssets() const { return assets_ && assets_->loading(); }

int App::openWindow() {
  window_ = std::make_unique<AppWindow>();
  // Status 2 tells a window that would not open from the other failures of start(), which give 1.
  if (!window_->open(description_, options_.width, options_.height)) return 2;
  screenW_ = window_->pixelWidth();
  screenH_ = window_->pixelHeight();
  return 0;
}

void App::setUpServices() {
  rt_ = std::make_unique<Runtime>();
  rt_->app = description_;
  // A seed in the options beats the script's, which beats the default: with 7 in the options and 9
  // in the script, 7 is used. With neither, headless runs always get 1 and so repeat, while window
  // runs differ from one start to the next.
  uint64_t seed = options_.seed.value_or(0);
  if (!options_.seed && script_ && script_->seed) {
    seed = *script_->seed;  // a recording replays with its own seed
  } else if (!options_.seed) {
    seed = options_.headless ? 1 : static_cast<uint64_t>(SDL_GetPerformanceCounter());
  }
  rt_->random.seed(seed);
  // The seed is recorded wherever it came from, so even one taken from the clock can be replayed.
  recorder_.seed(seed);

  stage_ = make<Stage>(description_.stage);
  stage_->attach();
  overlay_ = make<Node>();
  rt_->stage = stage_.get();
  rt_->platform = this;
  loop_ = std::make_unique<FrameLoop>(*rt_, *stage_);
  loop_->onKey = [this](const InputEvent& e) { dispatchKey(e); };
  loop_->waitForSaves = options_.headless;

  assets_ = std::make_unique<AssetLoader>(dataRoot_);
  rt_->assets = assets_.get();

  const std::filesystem::path dataDir = recordsFolder();
  // The callback reads rt_ when a problem occurs. rt_ is declared before storage_ in the class and
  // is therefore destroyed after it.
  storage_ = std::make_unique<Storage>(
      dataDir,
      [this](const StorageProblem& problem) { reportStorageProblem(description_.name, rt_->trace, problem); },
      Storage::kOffTheFrame);
  rt_->storage = storage_.get();
  settings_.load(*storage_, options_.fewerFlashes);

  // The size, density and viewport are read at each call, so a resize reaches the ads without
  // being passed on to them.
  ads_ = std::make_unique<HouseAds>(*overlay_, rt_->timers, [this] {
    return HouseAds::Screen{screenW_, screenH_, screenDensity(), stage_->viewport(),
                            stage_->contentScaleFactor()};
  });
  rt_->ads = ads_.get();
  // With no records folder the outbox path would be relative to the current directory; the empty
  // property turns the service off instead.
  analytics_ = std::make_unique<OutboxAnalytics>(dataDir / "analytics-outbox.jsonl",
                                                 dataDir.empty() ? std::string() : analyticsProperty);
  rt_->analytics = analytics_.get();

  if (options_.headless) {
    audio_ = std::make_unique<RecorderAudio>(dataRoot_ / "sounds", RecorderAudio::Log::none);
  } else {
    audio_ = std::make_unique<MixerAudio>(dataRoot_ / "sounds");
  }
  rt_->audio = audio_.get();
  // Needs both the loaded settings and audio_, so it comes after them.
  applyMute();

  if (!options_.traceFile.empty() && !rt_->trace.open(options_.traceFile))
    throw std::runtime_error(options_.traceFile + ": cannot write the trace file");
}

// Where the records go: the folder given, a fresh temporary one for a
// headless run (it never touches the player's own records unless told to),
// or the player's own.
std::filesystem::path App::recordsFolder() {
  std::filesystem::path dir = options_.dataDir;
  if (dir.empty() && options_.headless) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (description_.name + "-XXXXXX")).string();
    // mkdtemp() replaces the X characters in tmpl itself. Only on success is tempData_ set, which
    // marks the folder for removal in the destructor; on failure dir stays empty.
    if (mkdtemp(tmpl.data())) tempData_ = tmpl;
    dir = tempData_;
  } else if (dir.empty()) {
    if (char* p = SDL_GetPrefPath(description_.dataFolder.c_str(), description_.dataFolder.c_str())) {
      dir = p;
      SDL_free(p);
    }
  }
  // A folder that cannot be created is not reported here, and its path is returned all the same.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

bool App::stepFrame(int64_t clockMs, std::vector<InputEvent>& input) {
  // The window's own keys work in a script too (the mute key and its mark).
  std::erase_if(input,
                [this](const InputEvent& e) { return e.kind == InputEvent::Kind::Key && windowAction(e); });
  // Keys that stand in for the finger are recorded as the touches they make.
  keyFinger_.translate(input, *stage_, keyTouches);
  recorder_.frame(frame_, clockMs, input);
  loop_->runFrame(frame_, clockMs, input, layerRunning_);
  // A failed dump lets the frame finish; failed_ then makes this the last one and finish() return
  // 1.
  if (!dumps_->write(frame_, clockMs, *stage_)) failed_ = true;
  // Cleared so that a frame without a picture does not report the time of an earlier one.
  drawMs_ = 0;
  if (window_ && layerRunning_) {
    const Uint64 began = SDL_GetPerformanceCounter();
    ads_->arrange();
    window_->draw(*stage_, overlay_.get());
    // Ticks to milliseconds: 25,000 ticks at 10,000,000 a second are 1000 * 25,000 / 10,000,000 =
    // 2.5 ms.
    drawMs_ = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - began) /
              static_cast<double>(SDL_GetPerformanceFrequency());
  }
  if (screenshots_->dueAt(frame_)) {
    // Arranged again because the drawing branch above is skipped when headless or while the layer
    // is stopped.
    ads_->arrange();
    if (!screenshots_->take(frame_, *stage_, overlay_.get(), screenW_, screenH_)) failed_ = true;
  }
  ++frame_;
  return !quit_ && !failed_;
}

bool App::reportUnreached(int64_t end) const {
  const auto error = options_.unreached(end);
  if (error) std::cerr << description_.name << ": " << *error << "\n";
  return error.has_value();
}

int App::finish() {
  if (failed_) return 1;
  // Comes before the saving and the flush below, so that whatever the game stores on exit is
  // written too.
  if (onExit) onExit();
  if (placement_) {
    placement_->remember();
    settings_.save();
  }
  // A best set in the last frame is on the disk before the process ends.
  storage_->flush();
  recorder_.close();
  return 0;
}

double App::screenDensity() const {
  if (options_.headless || !window_) return 160;
#ifdef __EMSCRIPTEN__
  // A CSS pixel is the browser's density-independent point.
  int points = 0, unused = 0;
  SDL_GetWindowSize(window_->sdl(), &points, &unused);
  // A window 1600 pixels wide over 800 points gives 160 * 1600 / 800 = 320. A width of 0 points
  // falls back to 160 rather than dividing by it.
  return points > 0 ? 160.0 * window_->pixelWidth() / points : 160;
#endif
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_->sdl()), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    return ddpi;
  return 160;
}

std::string App::manufacturer() const { return SDL_GetPlatform(); }

// Outside the browser the wanted density is returned unchanged. In the browser, a page that
// defines no engineDenseArt counts as having the denser set ready.
double App::artDensityAtHand(double wanted) {
#ifdef __EMSCRIPTEN__
  // The page fetches its denser set when first asked; until it is in, the
  // half set serves, and the page's engine_art_arrived() refits.
  if (wanted > AssetLoader::kHalfSetServes &&
      !EM_ASM_INT({ return Module.engineDenseArt ? Module.engineDenseArt() : 1; }))
    return AssetLoader::kHalfSetServes;
#endif
  return wanted;
}

bool App::openURL(const std::string& url) {
  // Checked before anything else, so a refused address is neither noted in openedUrls_ nor opened.
  // A headless run notes the address and reports success without opening it.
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

// The player's mute key and an inactive window both silence everything.
void App::applyMute() {
  // Worked out from both causes each time, so regaining the focus does not unmute a player who had
  // muted. audio_ is null until setUpServices() makes it.
  if (audio_) audio_->setMuted(settings_.current().muted || !active_);
}

void App::setFullscreen(bool on) {
  // There is no placement_ in a headless run or in the browser, so the request does nothing there.
  // When nothing changed, the save and the resize notification are skipped too.
  if (!placement_ || !placement_->setFullscreen(on)) return;
  settings_.save();
  windowResized();
  if (onResize) onResize();
}

bool App::fullscreen() const { return placement_ && placement_->fullscreen(); }

// Returns true for the release as well as the press, so the game does not see half of a key the
// window took; only the press acts.
bool App::windowAction(const InputEvent& key) {
  switch (windowActionFor(key.key)) {
    case WindowAction::ToggleFullscreen:
      if (key.keyDown) setFullscreen(!fullscreen());
      return true;
    case WindowAction::ToggleMute:
      if (key.keyDown) {
        settings_.current().muted = !settings_.current().muted;
        applyMute();
        settings_.save();
        // Told last, so a handler that asks soundMuted() gets the new state.
        if (onMuteChange) onMuteChange();
      }
      return true;
    case WindowAction::None:
      break;
  }
  return false;
}

void App::dispatchKey(const InputEvent& e) {
  // Back reaches the game through onKey alone, not through onKeyboard.
  if (e.key == "back") {
    if (onKey) onKey(Key::Back);
    return;
  }
  if (onKeyboard) onKeyboard(e);
}

void App::windowResized() {
  // Must run before onResize is called, since handlers read the size from screenW_ and screenH_.
  window_->updatePixelSize();
  screenW_ = window_->pixelWidth();
  screenH_ = window_->pixelHeight();
}

void App::setActive(bool active) {
  active_ = active;
  // The sound is settled before the game is told, in both directions.
  applyMute();
  if (active && onActivate) onActivate();
  if (!active && onDeactivate) onDeactivate();
}

void App::pollWindow(std::vector<InputEvent>& input) {
  if (!window_) return;
  const PointerMapping pointer = window_->pointerMapping(*stage_);
  SDL_Event ev;
  while (window_->poll(ev)) {
    // stepFrame() raises frame_ at its end, so here it is already the number of the coming frame,
    // the one this input belongs to.
    const WindowEvent w = translateEvent(ev, frame_, pointer);
    switch (w.kind) {
      case WindowEvent::Kind::Quit:
        // The remaining events are still taken; stepFrame() returns false at the end of its frame
        // because of this flag.
        quit_ = true;
        break;
      case WindowEvent::Kind::Resized:
        windowResized();
        if (placement_) placement_->remember();
        if (onResize) onResize();
        break;
      case WindowEvent::Kind::Moved:
        if (placement_) placement_->remember();
        break;
      case WindowEvent::Kind::Activated:
      case WindowEvent::Kind::Deactivated:
        setActive(w.kind == WindowEvent::Kind::Activated);
        break;
      case WindowEvent::Kind::Input:
        // Window keys act at once and stay out of the input, so stepFrame() does not carry them
        // out a second time.
        if (w.input.kind == InputEvent::Kind::Key && w.input.key != "back" && windowAction(w.input)) break;
        input.push_back(w.input);
        break;
      case WindowEvent::Kind::None:
        break;
    }
  }
}

}  // namespace engine
