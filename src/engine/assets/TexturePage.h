#pragma once

#include <SDL.h>

#include <string>

namespace engine {

// One decoded page image. It keeps its pixels for the whole run so the
// renderer can upload it lazily and again after a device reset.
struct TexturePage {
    std::string file;  // as logged and reported, relative to the loader's root
    SDL_Surface* surface = nullptr;
    int id = 0;

    TexturePage(std::string file, SDL_Surface* surface, int id);
    ~TexturePage();
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;
};

}  // namespace engine
