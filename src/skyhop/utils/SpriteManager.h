#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetLoader;
class Image;
struct Texture;
}  // namespace engine

namespace skyhop {

// Loads every atlas once at start-up and hands out images by texture key.
class SpriteManager {
 public:
  // Every texture key the game fetches, grouped by the first class that uses
  // it. The baked asset set must hold all of them (checked when loading ends).
  static constexpr std::array<std::string_view, 82> kTextureKeys = {
      // TitleScreen
      "howto_high", "Sky", "Cloud", "logo", "orbin_logo", "tamboalogo", "btn_play_grijs", "btn_play_down",
      "btn_play_wit",
      // LaunchControl
      "launcher_fill", "launcher_scale", "launcher_arrow", "launcher_press", "launcher_release",
      // Anim_Launch
      "firstcontact", "targetarrow", "cartoon_zubaan", "morv_stand", "morv_fubar", "yellowsplash",
      "bexa_bike",
      // InterfaceManager, OutArrow
      "btn_again_grijs", "btn_again_down", "btn_again_wit", "btn_pause_grijs", "btn_pause_down",
      "btn_pause_wit", "out",
      // Aerial
      "aerial_text", "aerial_text_glow", "aerial_directionArrow", "dagger",
      // SpecialWarning, SpecialController
      "special_text", "special_press", "special_cross", "quenna_face", "vessa_face", "halde_face",
      "Dova_face", "base_mc", "lirra_mc", "bexa_mc",
      // Background and its layers, Back_Effects
      "Sun", "Berg", "Vangrail", "Bosje", "back_launch", "back_tjinees", "back_diagonal",
      // the obstacle characters
      "lirra_stand", "quenna_stand", "dova_stand", "grondel_stand", "brugo_stand", "vessa_stand",
      "halde_stand",
      // crash and block cut-ins
      "cartoon_through", "cartoon_andrun", "lirra_block", "cartoon_block", "balloon_dots", "cartoon_stop",
      "quenna_catch", "cartoon_boost", "dova_pwn", "cartoon_angleup", "cartoon_angledown", "cartoon_slowdown",
      "cartoon_death", "vessa_pwn", "halde_pwn",
      // aerial cut-ins
      "cartoon_teleport", "bexa_bike_guys",
      // special cut-ins
      "quenna_huh", "quenna_pwn", "cartoon_break", "balloon_excla", "balloon_question", "vessa_ninja",
      "cartoon_summon", "sword",
      // MutedMark, the desktop's own
      "muted_mark"};

  // Starts loading at once; `assetsLoadedFunction` runs once when done.
  explicit SpriteManager(std::function<void()> assetsLoadedFunction);

  // A new image over the shared texture of `key`. Throws engine::AssetError
  // for a key the loaded set does not hold.
  std::shared_ptr<engine::Image> fetchImage(std::string_view key) const;
  // The shared texture of `key` alone, for an image that changes its
  // picture; allocates nothing once the name buffer has grown. Throws as
  // fetchImage does.
  std::shared_ptr<const engine::Texture> fetchTexture(std::string_view key) const;

  // The name a key is looked up under in the loader.
  static std::string lookupName(std::string_view key);

  const std::string textureSize = "100";
  // The full art set is sharp up to a window of this many pixels per stage
  // unit (2520 x 1440); its half set up to half of it.
  static constexpr double kFullSetPixelsPerUnit = 3.6;

 private:
  void loadAll();
  void progress(double fraction);

  std::function<void()> assetsLoadedFunction;
  engine::AssetLoader& assets;
  bool loaded_ = false;
  // The lookup name of the last texture asked for, kept to reuse its room.
  mutable std::string name_;
};

}  // namespace skyhop
