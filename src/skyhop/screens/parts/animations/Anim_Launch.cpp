/*
 * Shows a waiting scene with a bobbing arrow once the node is on the stage, then plays a 45-frame
 * launch when startAnimation delivers the angle and force. The waiting images and the play's
 * elements are separate objects: ATS builds the first from the table's entries, and the kBegin
 * hook swaps them out. Steps that depend on the launch values, the caption or the flash layer are
 * table rows that call hook. The node must reach the stage before the start, because the hooks use
 * the caption that ATS creates.
 */
#include "skyhop/screens/parts/animations/Anim_Launch.h"

#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "skyhop/screens/parts/background/Back_Effects.h"
#include "skyhop/utils/SoundManager.h"
#include "skyhop/utils/SpriteManager.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

namespace {

// The steps of the launch that are code, not table rows.
enum Code { kBegin, kTakeAngle, kLaunchFX, kHideText, kSlide };

constexpr double kStartX = 450;
constexpr double kSlidePerFrame = 6.666667;
constexpr double kArrowTop = -200, kArrowBottom = -175;

// "firstcontact" is placed by its top-left corner, which the shared element
// pivots (centre, feet) do not offer; its holder carries the position.
void anchorTopLeft(engine::Image& img) {
  img.pivotX = 0;
  img.pivotY = 0;
}

}  // namespace

const CutinScript& Anim_Launch::table() {
  static const CutinScript script = [] {
    // The path rows compute their value from the frame number, so their first frame is the
    // starting value: the splash is 0.36 on frame 15 and 1.4 on frame 23, eight intervals later.
    // An add row over the same nine frames moves nine times. The caption's turn reaches 135 − 16.8
    // × 8 = 0.6 degrees on frame 23, and the set row from frame 24 removes that remainder.
    CutinScript s;
    // clang-format off
    s.elements = {
        {.name = "firstcontact", .key = "firstcontact", .holder = true, .x = -430, .y = -200, .hidden = false},
        {.name = "targetarrow", .key = "targetarrow", .x = 0, .y = kArrowTop, .hidden = false},
        {.name = "cartoon_zubaan", .key = "cartoon_zubaan", .x = 117, .y = -133, .scaleX = 0.18, .scaleY = 0.18, .rotation = 135},
        {.name = "yellowsplash", .key = "yellowsplash", .x = 0, .y = -75, .scaleX = 0.36, .scaleY = 0.36},
        {.name = "bexa_bike", .key = "bexa_bike", .x = -575, .y = -52},
        // The "TARGET" caption draws here; it is a text, kept by the cut-in itself.
        {.name = "morv_fubar", .key = "morv_fubar", .x = 0, .y = -75},
        {.name = "morv_stand", .key = "morv_stand", .pivot = Pivot::Feet, .holder = true, .x = 0, .y = 0, .hidden = false, .imageY = 10},
    };
    // clang-format on
    s.rules = {
        cutin::hook(atStart(), kBegin),
        show(atStart(), "bexa_bike"),
        sound(atStart(), &SoundManager::playPutoYell),

        add(frames(1, 14), "firstcontact", X, -290.0 / 14),
        add(frames(1, 14), "bexa_bike", X, 475.0 / 14),
        add(frames(1, 14), "bexa_bike", Y, -25.0 / 14),

        cutin::hook(at(15), kTakeAngle),
        hide(at(15), "targetarrow"),
        cutin::hook(at(15), kHideText),
        hide(at(15), "morv_stand"),
        show(at(15), "cartoon_zubaan"),
        show(at(15), "morv_fubar"),
        show(at(15), "yellowsplash"),
        cutin::hook(at(15), kLaunchFX),

        cutin::hook(frames(15, 45), kSlide),

        path(frames(15, 23), "yellowsplash", Scale, [](int n) { return 0.36 + (1.4 - 0.36) / 8 * (n - 15); }),
        add(frames(15, 23), "cartoon_zubaan", X, -19),
        add(frames(15, 23), "cartoon_zubaan", Y, -39.0 / 8),
        path(frames(15, 23), "cartoon_zubaan", Scale,
             [](int n) { return 0.18 + (1.5 - 0.18) / 8 * (n - 15); }),
        path(frames(15, 23), "cartoon_zubaan", Rotation, [](int n) { return 135 - 16.8 * (n - 15); }),

        add(frames(24, 45), "cartoon_zubaan", X, -77.0 / 22),
        add(frames(24, 45), "cartoon_zubaan", Y, -40.0 / 22),
        path(frames(24, 45), "cartoon_zubaan", Scale,
             [](int n) { return 1.5 + (1.9 - 1.5) / 22 * (n - 23); }),
        set(frames(24, 45), "cartoon_zubaan", Rotation, 0),

        sound(at(35), &SoundManager::playGameTune),
    };
    s.lastFrame = 45;
    s.callsBack = true;
    s.finish = Finish::TakeDown;
    return s.compile();
  }();
  return script;
}

Anim_Launch::Anim_Launch(SpriteManager& spriteManager, SoundManager& soundManager,
                         std::function<void()> finishedCallback, Back_Effects& backFX)
    : CutinAnimation(table(), Services::of(spriteManager, soundManager, backFX)),
      launchEnd_(std::move(finishedCallback)) {
  ATS_ = onAddedToStage([this] { ATS(); });
  makeRoomForFrameListeners(1);  // the arrow's bob, beside the play's step
  makeRoomForChildren(4);        // the waiting scene, beside the play's elements
}

Anim_Launch::~Anim_Launch() = default;

// The waiting scene is on view from the gauge's first frame; the cut-in's
// own elements replace it at the release.
void Anim_Launch::ATS() {
  const CutinScript& s = table();
  // These are the three entries the table marks as not hidden. Reading position and picture from
  // the table keeps the waiting images in line with the elements that replace them, so the swap
  // does not show.
  for (const char* name : {"firstcontact", "targetarrow", "morv_stand"}) {
    const ElementEntry& entry = s.elements[static_cast<size_t>(s.indexOf(name))];
    auto img = spriteManager->fetchImage(entry.key);
    img->pivotX = img->textureWidth() / 2;
    img->pivotY = entry.pivot == Pivot::Feet ? img->textureHeight() : img->textureHeight() / 2;
    // Has to follow the general pivot lines, which would otherwise overwrite it.
    if (entry.name == "firstcontact") anchorTopLeft(*img);
    // A waiting image has no holder, so the holder's position and the image's offset inside it are
    // added: morv_stand stands at y 0 + 10.
    img->x = entry.x + entry.imageX;
    img->y = entry.y + entry.imageY;
    addChild(img);
    waiting_.push_back(img);
    if (entry.name == "targetarrow") waitArrow_ = img;
  }
  target_ = engine::make<engine::TextField>(230, 50, "TARGET", "Arial Black", 45, 0x000000, true);
  target_->pivotX = 115;
  target_->pivotY = 25;
  target_->x = 0;
  target_->y = -266;
  target_->scaleY = 0.7;
  // One above the arrow puts the caption in front of it but behind morv_stand, which was added
  // later.
  addChildAt(target_, childIndex(waitArrow_.get()) + 1);
  bob_ = addFrameListener([this] { bob(); });
}

void Anim_Launch::bob() {
  // The arrow sinks until it reaches −175, passing it by less than one step, and jumps back to the
  // top on the following frame.
  if (waitArrow_->y < kArrowBottom) {
    waitArrow_->y += targetArrowSpeed;
  } else {
    waitArrow_->y = kArrowTop;
  }
}

void Anim_Launch::startAnimation(double angle, double force) {
  // Both values are stored before the base starts, as the hooks read them during the play. The bob
  // is disconnected first too: it dereferences waitArrow_, which kBegin releases.
  launchAngle = angle;
  launchForce = force;
  bob_.disconnect();
  CutinAnimation::startAnimation([this] { launchEnded(); });
}

void Anim_Launch::hook(int id) {
  switch (id) {
    case kBegin: {
      // The new target arrow stands where the bobbing one stopped.
      element("targetarrow")->y = waitArrow_ ? waitArrow_->y : kArrowTop;
      anchorTopLeft(*image("firstcontact"));
      // Comes after the arrow's height has been copied, since this drops waitArrow_, and before
      // the indices below are read, since removing children shifts them.
      takeDownWaiting();
      // The caption draws just in front of the bike.
      const int bike = childIndex(element("bexa_bike"));
      // Moving a child takes it out of the list first. With the caption at 0 and the bike at 4,
      // the bike slips to 3 and index 4 is just in front of it; a caption already above the bike
      // does not shift it, so bike + 1 is right.
      setChildIndex(target_, childIndex(target_.get()) < bike ? bike : bike + 1);
      break;
    }
    case kTakeAngle:
      element("bexa_bike")->rotation = launchAngle;
      break;
    case kHideText:
      target_->visible = false;
      break;
    case kLaunchFX:
      back_Effects->showLaunchFX(launchForce);
      break;
    case kSlide:
      // Computed from the frame count rather than accumulated: 450 on frame 15, about 250 on frame
      // 45.
      x = kStartX - kSlidePerFrame * (count - 15);
      break;
    default:
      break;
  }
}

void Anim_Launch::launchEnded() {
  // Moved to a local first, so the callback runs at most once and stays alive even if it calls
  // dispose(), which clears launchEnd_. That is also why target_ is tested afterwards.
  std::function<void()> callback = std::move(launchEnd_);
  launchEnd_ = nullptr;
  if (callback) callback();
  // The caption goes with the take-down, as do the flash layer and the callback.
  if (target_) {
    removeChild(target_);
    target_.reset();
  }
  // The hooks dereference this pointer and the caption, so one object serves one launch.
  back_Effects = nullptr;
}

void Anim_Launch::takeDownWaiting() {
  // An emptied list makes a second call harmless: kBegin calls this at the release, and dispose()
  // calls it again or, if no launch happened, for the first time.
  for (const engine::NodePtr& n : waiting_) {
    removeChild(n);
    n->dispose();
  }
  waiting_.clear();
  waitArrow_.reset();
}

void Anim_Launch::dispose() {
  takeDownWaiting();
  target_.reset();
  launchEnd_ = nullptr;
  bob_.disconnect();
  CutinAnimation::dispose();
}

}  // namespace skyhop
