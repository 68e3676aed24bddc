#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine {

// The PNG bytes of a surface; throws RenderError if it cannot be encoded.
std::string encodePng(SDL_Surface* surface);

// Writes a surface as a PNG file, every write checked; throws RenderError
// naming the file and the reason when it cannot be written whole.
void savePng(SDL_Surface* surface, const std::filesystem::path& path);

}  // namespace engine
