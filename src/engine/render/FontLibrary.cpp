/*
 * Looks for the one font file in a list of folders, starts SDL_ttf once it is found, and opens
 * fonts from it at the size asked for.
 */
#include "engine/render/FontLibrary.h"

#include <filesystem>

#include "engine/render/RenderError.h"

namespace engine {

std::vector<std::string> FontLibrary::defaultSearchPath() {
  return {"/usr/share/fonts/truetype/lato", "/usr/share/fonts/lato", "/usr/share/fonts/TTF",
          "/usr/local/share/fonts", "/usr/share/fonts/truetype"};
}

FontLibrary::FontLibrary(const std::vector<std::string>& searchPath) {
  std::string looked;
  for (const std::string& dir : searchPath) {
    const std::filesystem::path p = std::filesystem::path(dir) / kFaceFile;
    std::error_code ec;
    // With an error code passed in, a missing or unreadable folder counts as not found instead of
    // throwing.
    if (std::filesystem::is_regular_file(p, ec)) {
      files_.push_back(p.string());
      // The first folder that has the file wins, so files_ holds exactly one entry and face 0 is
      // the only valid index.
      break;
    }
    looked += (looked.empty() ? "" : ", ") + dir;
  }
  if (files_.empty())
    throw RenderError(std::string("font file ") + kFaceFile + " not found (looked in " + looked +
                      "; it comes with the fonts-lato package)");
  // Comes last because a constructor that throws never reaches the destructor's TTF_Quit().
  if (TTF_Init() != 0) throw RenderError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() { TTF_Quit(); }

int FontLibrary::faceFor(const std::string&, bool) const { return 0; }

TTF_Font* FontLibrary::open(int face, int px) const {
  TTF_Font* f = TTF_OpenFont(file(face).c_str(), px);
  if (!f) throw RenderError("cannot open font file " + file(face) + ": " + TTF_GetError());
  return f;
}

}  // namespace engine
