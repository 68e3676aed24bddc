// One start-up, measured from inside a fresh process, for the start-up and
// memory benchmarks: the game's own or a bare SDL program's doing the same
// with the platform. Prints key=value lines and leaves without tearing down.
//
//   skyhop_probe MODE SPAWNED_NS [WIDTHxHEIGHT [FLIGHT_FRAMES]]
//
// MODE: bare-window | game-window | bare-headless | game-headless.
// SPAWNED_NS: the steady clock (CLOCK_MONOTONIC) when the parent started the
// process, so the time before main() counts too.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchGame.h"
#include "engine/render/WindowRenderer.h"
#include "skyhop/screens/GameManager.h"

namespace {

using namespace skyhop::bench;

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0)
      return std::strtol(line.c_str() + std::char_traits<char>::length(field), nullptr, 10);
  return 0;
}

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int bareWindow(int w, int h, long long spawned) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 3;
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, w, h, SDL_WINDOW_HIDDEN);
  if (!window) return 3;
  // The same driver choice as the game's window.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) return 3;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  uint32_t pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  std::printf("first_frame_ms=%.3f\nrss_kb=%ld\nhwm_kb=%ld\n", (nowNs() - spawned) / 1e6, statusKb("VmRSS:"),
              statusKb("VmHWM:"));
  return 0;
}

int gameWindow(int w, int h, long long spawned, int flightFrames) {
  OffscreenScreen screen(w, h);
  BenchGame game(w, h, true, &screen.renderer());
  while (!game.hasGame()) game.frame();
  game.render(screen.renderer());
  screen.renderer().present();
  screen.finish();
  std::printf("first_frame_ms=%.3f\nrss_title_kb=%ld\n", (nowNs() - spawned) / 1e6, statusKb("VmRSS:"));
  // In flight, hits on, every frame drawn: the largest resident size seen.
  game.launch(100, 45, true);
  long rss = statusKb("VmRSS:");
  for (int f = 0; f < flightFrames && game.game().ticking(); ++f) {
    game.frame();
    game.render(screen.renderer());
    screen.renderer().present();
    // A window's swap waits for the frame before; offscreen nothing does, and
    // the driver would queue up frames of work that no player's machine holds.
    screen.finish();
    if (f % 15 == 0) rss = std::max(rss, statusKb("VmRSS:"));
  }
  screen.finish();
  rss = std::max(rss, statusKb("VmRSS:"));
  std::printf("rss_kb=%ld\nhwm_kb=%ld\ntexture_bytes=%zu\n", rss, statusKb("VmHWM:"),
              screen.renderer().textureBytes());
  return 0;
}

int bareHeadless(long long spawned) {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 3;
  char* base = SDL_GetBasePath();
  SDL_free(base);
  std::printf("first_frame_ms=%.3f\nrss_kb=%ld\nhwm_kb=%ld\n", (nowNs() - spawned) / 1e6, statusKb("VmRSS:"),
              statusKb("VmHWM:"));
  return 0;
}

int gameHeadless(long long spawned) {
  BenchGame game(1280, 720, false);
  while (!game.hasGame()) game.frame();
  game.frame();
  std::printf("first_frame_ms=%.3f\nrss_kb=%ld\nhwm_kb=%ld\n", (nowNs() - spawned) / 1e6, statusKb("VmRSS:"),
              statusKb("VmHWM:"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s MODE SPAWNED_NS [WxH]\n", argv[0]);
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string mode = argv[1];
  const long long spawned = std::atoll(argv[2]);
  int w = 1280, h = 720;
  if (argc > 3 && std::sscanf(argv[3], "%dx%d", &w, &h) != 2) return 2;
  int rc = 2;
  try {
    if (mode == "bare-window") rc = bareWindow(w, h, spawned);
    if (mode == "game-window") rc = gameWindow(w, h, spawned, argc > 4 ? std::atoi(argv[4]) : 300);
    if (mode == "bare-headless") rc = bareHeadless(spawned);
    if (mode == "game-headless") rc = gameHeadless(spawned);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "probe: %s\n", e.what());
    rc = 1;
  }
  std::fflush(stdout);
  // Tearing down is not part of what is measured.
  _exit(rc);
}
