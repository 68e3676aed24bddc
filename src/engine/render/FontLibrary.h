#pragma once

#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace engine {

// Finds the font files and opens them at a pixel size. Every font name is
// drawn with Lato Black; bold maps to the same face, which is already black.
class FontLibrary {
 public:
  static constexpr const char* kFaceFile = "Lato-Black.ttf";
  static std::vector<std::string> defaultSearchPath();

  // Throws RenderError naming the file when it is in none of the folders.
  explicit FontLibrary(const std::vector<std::string>& searchPath = defaultSearchPath());
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  int faceFor(const std::string& name, bool bold) const;
  const std::string& file(int face) const { return files_.at(static_cast<size_t>(face)); }
  // A new font of `face` with an em of `px` pixels; the caller closes it.
  TTF_Font* open(int face, int px) const;

 private:
  std::vector<std::string> files_;
};

}  // namespace engine
