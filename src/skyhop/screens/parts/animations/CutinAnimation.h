#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "skyhop/screens/parts/animations/CutinScript.h"

namespace engine {
class Image;
}

namespace skyhop {

class Back_Effects;
class GameManager;
class ScreenShaker;
class SoundManager;
class SpriteManager;

// The shared cut-in: plays a CutinScript on its own frame counter. Its
// elements are built once, when it first joins the stage, and every start
// puts them back as the script lays them out; every frame it advances the
// counter and runs the rows whose guard holds; at the last frame it ends as
// the script says. Only the special and combo cut-ins touch the flight, in
// their hooks; for the others their owners do.
class CutinAnimation : public engine::Node {
 public:
  using Callback = std::function<void()>;

  // The services a cut-in reaches, from one of the three argument lists a
  // cut-in is built with.
  struct Services {
    SpriteManager* spriteManager = nullptr;
    SoundManager* soundManager = nullptr;
    ScreenShaker* screenShaker = nullptr;
    Back_Effects* back_Effects = nullptr;

    static Services of(GameManager& gm);
    static Services of(SpriteManager& sprites, SoundManager& sounds);
    static Services of(SpriteManager& sprites, SoundManager& sounds, Back_Effects& effects);
  };

  // Nothing is fetched here; throws std::logic_error when the script shakes
  // or flashes without the service for it.
  CutinAnimation(const cutin::CutinScript& script, Services services);
  ~CutinAnimation() override;

  // Start only when idle: the first step runs in the next frame.
  void startAnimation(Callback callback);

  bool playing() const { return ef_.connected(); }
  std::int32_t frameCount() const { return count; }
  const cutin::CutinScript& script() const { return script_; }
  // The element of that name in this play (the holder where there is one),
  // and its image; null when idle.
  engine::Node* element(std::string_view name) const;
  engine::Image* image(std::string_view name) const;

  void dispose() override;

 protected:
  // Code a row names with hook(guard, id).
  virtual void hook(int id) { (void)id; }
  // While true the step neither counts nor moves.
  virtual bool held() const { return false; }
  // Runs in each step before the counter advances.
  virtual void beforeCount() {}
  // Runs whenever a play ends: at its last frame, cut short by a new start,
  // or taken down with the world.
  virtual void stopped() {}

  // Chooses the texture of an element for the coming builds.
  void setKey(std::string_view element, std::string_view key);

  // Puts an element where the flight's flier is, seen from an owner standing
  // at course position `ownerPx`, turned as the flier is.
  void placeOnFlier(std::string_view element, const GameManager& gm, double ownerPx);
  // An element's angle in whole degrees, cut toward zero; the radians it is
  // stored in do not make 438 read as 437.
  int wholeDegrees(std::string_view element) const;

  SpriteManager* spriteManager;
  SoundManager* soundManager;
  ScreenShaker* screenShaker;
  Back_Effects* back_Effects;
  Callback finishedCallback;
  std::int32_t count = 0;
  // The drift that Drift rows apply: units and degrees per frame; 0 at start.
  double dx = 0, dy = 0, dr = 0;

 private:
  void ATS();  // added to the stage: hides itself if the script says so
  void buildElements();
  void setupAnimation();
  void ef();  // the per-frame step of a play
  void apply(const cutin::Rule& rule);
  void finish();
  void endAnimation();
  void stop();
  void removeElements();

  // One element as built: the node the rows move (the holder where there is
  // one), its image and the key its texture came from.
  struct Built {
    engine::NodePtr node;
    std::shared_ptr<engine::Image> image;
    std::string_view key;
  };

  const cutin::CutinScript& script_;
  std::vector<std::string_view> keys_;
  std::vector<Built> built_;
  std::vector<engine::NodePtr> elements_;  // those of this play, on view
  engine::Connection ATS_, ef_;
};

}  // namespace skyhop
