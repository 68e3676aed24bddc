/*
 * Plays a cut-in script as a display node. Pictures are built once and kept in built_, while
 * elements_ holds those of the current play, in script order, because rows address them by index.
 * A start lays the elements out, runs the rows of frame 0 and connects the per-frame step, which
 * advances the counter, applies the rows that are due and ends the play at the last frame. Ending
 * a play takes the pictures off view at most; only disposal gives them up.
 */
#include "skyhop/screens/parts/animations/CutinAnimation.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/display/Image.h"
#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/background/Back_Effects.h"
#include "skyhop/utils/ScreenShaker.h"
#include "skyhop/utils/SoundManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

using namespace cutin;

namespace {

// Scripts give angles in degrees, the display nodes hold radians.
constexpr double kRad = std::numbers::pi / 180;

// Writes an absolute value, so applying it twice changes nothing; Scale and Skew write both axes.
void setProp(engine::Node& n, Prop p, double v) {
  switch (p) {
    case Prop::X:
      n.x = v;
      break;
    case Prop::Y:
      n.y = v;
      break;
    case Prop::ScaleX:
      n.scaleX = v;
      break;
    case Prop::ScaleY:
      n.scaleY = v;
      break;
    case Prop::Scale:
      n.scaleX = n.scaleY = v;
      break;
    case Prop::Rotation:
      n.rotation = v * kRad;
      break;
    case Prop::SkewX:
      n.skewX = v * kRad;
      break;
    case Prop::SkewY:
      n.skewY = v * kRad;
      break;
    case Prop::Skew:
      n.skewX = n.skewY = v * kRad;
      break;
    case Prop::Alpha:
      n.setAlpha(v);
      break;
  }
}

void addProp(engine::Node& n, Prop p, double v) {
  switch (p) {
    case Prop::X:
      n.x += v;
      break;
    case Prop::Y:
      n.y += v;
      break;
    case Prop::ScaleX:
      n.scaleX += v;
      break;
    case Prop::ScaleY:
      n.scaleY += v;
      break;
    case Prop::Scale:
      n.scaleX += v;
      n.scaleY += v;
      break;
    case Prop::Rotation:
      n.rotation += v * kRad;
      break;
    case Prop::SkewX:
      n.skewX += v * kRad;
      break;
    case Prop::SkewY:
      n.skewY += v * kRad;
      break;
    case Prop::Skew:
      n.skewX += v * kRad;
      n.skewY += v * kRad;
      break;
    // The display tree clamps, and the fades rely on it.
    case Prop::Alpha:
      n.setAlpha(n.alpha() + v);
      break;
  }
}

// Exact at a waypoint, equal steps between a waypoint and a following one
// that is not a jump; nothing outside the track or before a jump.
std::optional<double> trackValue(const std::vector<Waypoint>& w, int frame) {
  // With waypoints (1, 0.2) and (9, 1), frame 5 is halfway and gives 0.6. If two waypoints share a
  // frame, the first one wins.
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i].frame == frame) return w[i].value;
    if (i + 1 < w.size() && w[i].frame < frame && frame < w[i + 1].frame) {
      // No value means the property is left alone: between a waypoint at 9 and a jump at 28,
      // frames 10 to 27 keep what frame 9 set.
      if (w[i + 1].jump) return std::nullopt;
      // The strict comparisons above keep the divisor above zero; without the cast the integer
      // division would give 0 for each frame in between.
      const double t = static_cast<double>(frame - w[i].frame) / (w[i + 1].frame - w[i].frame);
      return w[i].value + (w[i + 1].value - w[i].value) * t;
    }
  }
  return std::nullopt;
}

}  // namespace

// The pointers are borrowed, so the services have to outlive the cut-in.
CutinAnimation::Services CutinAnimation::Services::of(GameManager& gm) {
  return {gm.spriteManager, gm.soundManager.get(), gm.screenShaker.get(), gm.back_Effects.get()};
}

CutinAnimation::Services CutinAnimation::Services::of(SpriteManager& sprites, SoundManager& sounds) {
  return {&sprites, &sounds, nullptr, nullptr};
}

CutinAnimation::Services CutinAnimation::Services::of(SpriteManager& sprites, SoundManager& sounds,
                                                      Back_Effects& effects) {
  return {&sprites, &sounds, nullptr, &effects};
}

// The script is held by reference and has to outlive the cut-in.
CutinAnimation::CutinAnimation(const CutinScript& script, Services services)
    : spriteManager(services.spriteManager),
      soundManager(services.soundManager),
      screenShaker(services.screenShaker),
      back_Effects(services.back_Effects),
      script_(script) {
  // Tested once here, because apply uses both services without a null test.
  if (script_.uses(Op::Shake) && !screenShaker)
    throw std::logic_error("cut-in shakes without a screen shaker");
  if (script_.uses(Op::Flash) && !back_Effects)
    throw std::logic_error("cut-in flashes without the effects layer");
  keys_.reserve(script_.elements.size());
  for (const ElementEntry& e : script_.elements) keys_.push_back(e.key);
  elements_.reserve(script_.elements.size());
  ATS_ = onAddedToStage([this] { ATS(); });
  makeRoomForFrameListeners(1);  // the step of a play
}

CutinAnimation::~CutinAnimation() = default;

void CutinAnimation::ATS() {
  if (script_.hidesOnStage) visible = false;
  // Built with the world, so that no play's start has to.
  if (built_.empty()) buildElements();
}

// Takes effect at the next start, not in a running play. Only a view is stored, so the text of the
// key has to stay alive.
void CutinAnimation::setKey(std::string_view element, std::string_view key) {
  const int i = script_.indexOf(element);
  if (i < 0) throw std::logic_error("cut-in has no element " + std::string(element));
  keys_[static_cast<size_t>(i)] = key;
}

void CutinAnimation::startAnimation(Callback callback) {
  // Owners start only idle cut-ins; should one start a playing one anyway,
  // the old play ends here instead of stepping on alongside the new one.
  stop();
  finishedCallback = std::move(callback);
  setupAnimation();
  count = 0;
  dx = dy = dr = 0;
  // Frame 0 happens here, after the layout and before the step is connected. Early rows take part
  // too, since the first step already tests them against frame 1.
  for (const Rule& r : script_.rules)
    if (r.guard.holds(0)) apply(r);
  ef_ = addFrameListener([this] { ef(); });
}

void CutinAnimation::buildElements() {
  built_.reserve(script_.elements.size());
  makeRoomForChildren(script_.elements.size());
  for (size_t i = 0; i < script_.elements.size(); ++i) {
    const ElementEntry& entry = script_.elements[i];
    Built b{nullptr, spriteManager->fetchImage(keys_[i]), keys_[i]};
    // Without a holder the node and the image are the same object; with one, the rows move the
    // holder and the image keeps its own offset inside it.
    b.node = b.image;
    if (entry.holder) {
      b.node = engine::make<engine::Node>();
      b.node->addChild(b.image);
    }
    b.node->name = entry.name;
    built_.push_back(std::move(b));
  }
}

namespace {

// The display values of a node as made.
void asMade(engine::Node& n) {
  n.x = n.y = 0;
  n.pivotX = n.pivotY = 0;
  n.scaleX = n.scaleY = 1;
  n.rotation = n.skewX = n.skewY = 0;
  n.visible = n.touchable = true;
  n.setAlpha(1);
}

}  // namespace

void CutinAnimation::setupAnimation() {
  // A stop-only play leaves its last pose on view until the next start.
  removeElements();
  // Covers a start before the cut-in has joined a stage, or after dispose has dropped the built
  // elements.
  if (built_.empty()) buildElements();
  for (size_t i = 0; i < script_.elements.size(); ++i) {
    const ElementEntry& entry = script_.elements[i];
    Built& b = built_[i];
    engine::Image& img = *b.image;
    // The texture is fetched again only if setKey chose another one since the last build or start.
    if (b.key != keys_[i]) {
      img.setTexture(spriteManager->fetchTexture(keys_[i]));
      b.key = keys_[i];
    }
    asMade(img);
    img.color = 0xffffff;
    img.smoothing = true;
    // Measured after the texture change, as the new picture may differ in size.
    img.pivotX = img.textureWidth() / 2;
    img.pivotY = entry.pivot == Pivot::Feet ? img.textureHeight() : img.textureHeight() / 2;
    engine::Node& el = *b.node;
    if (entry.holder) {
      asMade(el);
      img.x = entry.imageX;
      img.y = entry.imageY;
    }
    el.x = entry.x;
    el.y = entry.y;
    el.scaleX = entry.scaleX;
    el.scaleY = entry.scaleY;
    el.rotation = entry.rotation * kRad;
    el.skewX = entry.skewX * kRad;
    el.skewY = entry.skewY * kRad;
    el.setAlpha(entry.alpha);
    el.visible = !entry.hidden;
    addChild(b.node);
    // Has to follow the script's order without gaps, or the row indices would move the wrong
    // elements.
    elements_.push_back(b.node);
  }
}

void CutinAnimation::ef() {
  // A held step also skips the end test, so the play grows longer by the frames it was held.
  if (held()) return;
  beforeCount();
  // Early rows of a frame run before its other rows and see the old counter: in the step for frame
  // 6 they are tested against 6 while count is still 5.
  for (const Rule& r : script_.rules)
    if (r.early && r.guard.holds(count + 1)) apply(r);
  ++count;
  for (const Rule& r : script_.rules)
    if (!r.early && r.guard.holds(count)) apply(r);
  if (count == script_.lastFrame) finish();
}

void CutinAnimation::apply(const Rule& r) {
  switch (r.op) {
    case Op::Add:
      addProp(*elements_[static_cast<size_t>(r.index)], r.prop, r.value);
      break;
    case Op::Set:
      setProp(*elements_[static_cast<size_t>(r.index)], r.prop, r.value);
      break;
    case Op::Path:
      // An early path therefore gets the frame number less one, while an early track below is
      // still read at the real frame number.
      setProp(*elements_[static_cast<size_t>(r.index)], r.prop, r.path(count));
      break;
    case Op::Track:
      if (const auto v = trackValue(r.waypoints, r.early ? count + 1 : count))
        setProp(*elements_[static_cast<size_t>(r.index)], r.prop, *v);
      break;
    case Op::Show:
      elements_[static_cast<size_t>(r.index)]->visible = true;
      break;
    case Op::Hide:
      elements_[static_cast<size_t>(r.index)]->visible = false;
      break;
    case Op::ShowSelf:
      visible = true;
      break;
    case Op::HideSelf:
      visible = false;
      break;
    case Op::Sound:
      (soundManager->*r.sound)();
      break;
    case Op::Shake:
      screenShaker->shakeIt(static_cast<std::int32_t>(r.value));
      break;
    case Op::Flash:
      (back_Effects->*r.flash)();
      break;
    case Op::Hook:
      hook(static_cast<int>(r.value));
      break;
    case Op::Drift: {
      engine::Node& n = *elements_[static_cast<size_t>(r.index)];
      n.x += dx;
      n.y += dy;
      n.rotation += dr * kRad;
      break;
    }
    // Any property besides X and Y sets the turn. A drift row later in the same pass already uses
    // the new value, so the order of the rows matters.
    case Op::SetDrift:
      (r.prop == Prop::X ? dx : r.prop == Prop::Y ? dy : dr) = r.value;
      break;
  }
}

void CutinAnimation::placeOnFlier(std::string_view name, const GameManager& gm, double ownerPx) {
  engine::Node* n = element(name);
  if (!n) throw std::logic_error("cut-in has no element " + std::string(name));
  n->x = (gm.getPX() - ownerPx) * kUnitsPerMetre;
  // Height on the course counts upwards and y on the display downwards, hence the sign.
  n->y = -gm.getPY() * kUnitsPerMetre;
  n->rotation = gm.rot * kRad;
}

int CutinAnimation::wholeDegrees(std::string_view name) const {
  const engine::Node* n = element(name);
  if (!n) throw std::logic_error("cut-in has no element " + std::string(name));
  // Rounding to a millionth first absorbs the error of the radians; the cut then goes toward zero,
  // so -15.7 gives -15.
  return static_cast<int>(std::trunc(std::round(n->rotation / kRad * 1e6) / 1e6));
}

void CutinAnimation::finish() {
  if (script_.callsBack) {
    // Moved out first: the callback may start a new play that stores its own.
    Callback callback = std::move(finishedCallback);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    finishedCallback = nullptr;
    if (callback) callback();
  }
  if (script_.finish == Finish::Stop) {
    stop();
  } else {
    endAnimation();
  }
}

// Each start calls this too, even when idle, so an override of stopped() has to cope with there
// being no play to end. It runs last, when playing() is already false.
void CutinAnimation::stop() {
  count = 0;
  ef_.disconnect();
  stopped();
}

void CutinAnimation::endAnimation() {
  stop();
  removeElements();
  // A script that never calls back still holds its callback here; clearing it frees what it
  // captured.
  finishedCallback = nullptr;
  if (script_.finish == Finish::TakeDownAndHide) visible = false;
}

void CutinAnimation::removeElements() {
  // Kept, with their textures, for the next play.
  for (const engine::NodePtr& el : elements_) removeChild(el);
  elements_.clear();
}

engine::Node* CutinAnimation::element(std::string_view name) const {
  const int i = script_.indexOf(name);
  // Between plays elements_ is empty, so even a known name gives null.
  if (i < 0 || static_cast<size_t>(i) >= elements_.size()) return nullptr;
  return elements_[static_cast<size_t>(i)].get();
}

engine::Image* CutinAnimation::image(std::string_view name) const {
  engine::Node* el = element(name);
  if (!el) return nullptr;
  if (auto* img = dynamic_cast<engine::Image*>(el)) return img;
  return el->numChildren() > 0 ? dynamic_cast<engine::Image*>(el->childAt(0).get()) : nullptr;
}

void CutinAnimation::dispose() {
  // A world torn down mid-play: the play just stops, without its callback.
  stop();
  elements_.clear();
  finishedCallback = nullptr;
  // Between plays the built nodes are not children of this one, so they are disposed of from the
  // list.
  for (const Built& b : built_) b.node->dispose();
  built_.clear();
  Node::dispose();
}

}  // namespace skyhop
