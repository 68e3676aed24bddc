#pragma once

#include <SDL.h>

#include <memory>

#include "engine/app/WindowEvents.h"
#include "engine/assets/PagePixels.h"
#include "engine/core/AppDescription.h"

namespace engine {

class Node;
class Renderer;
struct Texture;
class TexturePage;
class Stage;

// The app's one window and the renderer that draws into it.
class AppWindow {
 public:
  AppWindow();
  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  // Opens a hidden window of `width` x `height` points; the placement shows
  // it. Prints why and returns false when there is no display to open it on.
  bool open(const AppDescription& app, int width, int height);

  SDL_Window* sdl() const { return window_; }
  // The drawable size in pixels.
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  void updatePixelSize();

  // The next pending event, already seen by the renderer (a lost device
  // drops its textures); false when there is none.
  bool poll(SDL_Event& ev);
  PointerMapping pointerMapping(const Stage& stage) const;

  void draw(const Stage& stage, const Node* overlay);
  // Uploads the page of `t` ahead of its first drawing.
  void upload(const Texture& t);
  void makeRoom(const std::shared_ptr<TexturePage>& page);
  // Starts making the stage's glyphs ahead of its first drawing.
  void prepareText(const Stage& stage);
  AlphaMode alphaMode() const;

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool video_ = false;
  int pixelW_ = 0, pixelH_ = 0;
};

}  // namespace engine
