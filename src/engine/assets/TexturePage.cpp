#include "engine/assets/TexturePage.h"

#include <utility>

namespace engine {

TexturePage::TexturePage(std::string file_, SDL_Surface* surface_, int id_)
    : file(std::move(file_)), surface(surface_), id(id_) {}

TexturePage::~TexturePage() { SDL_FreeSurface(surface); }

}  // namespace engine
