#include "skyhop/utils/SpriteManager.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/display/Image.h"

namespace skyhop {

SpriteManager::SpriteManager(std::function<void()> assetsLoadedFunction)
    : assetsLoadedFunction(std::move(assetsLoadedFunction)), assets(*engine::Runtime::current().assets) {
  assets.setLogging(true);
  loadAll();
}

namespace {

void writeLookupName(std::string_view key, std::string& out) {
  out = key;
  // The large how-to sheet is the one picture stored without the suffix.
  if (key != "howto_high") out += ".png";
}

}  // namespace

std::string SpriteManager::lookupName(std::string_view key) {
  std::string name;
  writeLookupName(key, name);
  return name;
}

void SpriteManager::loadAll() {
  // The how-to sheet shows only when asked for.
  assets.decodeWhenDrawn(lookupName("howto_high"));
  assets.enqueue("lib/misc");
  assets.enqueue("lib/textures/all/" + textureSize);
  assets.loadQueue([this](double fraction) { progress(fraction); });
}

void SpriteManager::progress(double fraction) {
  if (fraction < 1 || loaded_) return;
  loaded_ = true;
  // A missing picture stops the game here, with every missing name, rather
  // than at the first screen that would draw it.
  std::vector<std::string> names;
  names.reserve(kTextureKeys.size());
  for (std::string_view key : kTextureKeys) names.push_back(lookupName(key));
  assets.require(names);
  if (engine::Platform* platform = engine::Runtime::current().platform) platform->requestGarbageCollection();
  assetsLoadedFunction();
}

std::shared_ptr<const engine::Texture> SpriteManager::fetchTexture(std::string_view key) const {
  writeLookupName(key, name_);
  auto texture = assets.texture(name_);
  if (!texture) throw engine::AssetError("assets: no texture " + name_);
  return texture;
}

std::shared_ptr<engine::Image> SpriteManager::fetchImage(std::string_view key) const {
  auto image = engine::make<engine::Image>(fetchTexture(key));
  image->smoothing = true;
  return image;
}

}  // namespace skyhop
