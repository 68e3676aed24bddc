#include "skyhop/screens/parts/animations/ComboCutin.h"

#include <cmath>

#include "skyhop/Units.h"
#include "skyhop/screens/GameManager.h"
#include "skyhop/screens/parts/CharacterController.h"
#include "skyhop/screens/parts/background/Back_Effects.h"
#include "skyhop/utils/SoundManager.h"

namespace skyhop {

using namespace cutin;
using enum Prop;

namespace {

enum Hook { kOpening };

constexpr double kLoopRadius = 79.056942, kLoopPhase = 1.249046, kFullTurn = 6.283185;

}  // namespace

namespace cutin {

double loopX(double t) { return -25 + kLoopRadius * std::cos(kLoopPhase + kFullTurn * t); }
double loopY(double t) { return -75 + kLoopRadius * std::sin(kLoopPhase + kFullTurn * t); }

// The movers test the counter before it advances: paths below get k, the
// frame number less one.
CutinScript comboScript(const ComboMember& m) {
  const char* back = m.dovaAtBack ? "dova" : "halde";
  const char* front = m.dovaAtBack ? "halde" : "dova";
  auto key = [](std::string_view name) { return name == "dova" ? "dova_pwn" : "halde_pwn"; };

  CutinScript s;
  // clang-format off
  s.elements = {
      {.name = back, .key = key(back), .pivot = Pivot::Feet, .holder = true, .imageY = 90},
      {.name = front, .key = key(front), .pivot = Pivot::Feet, .holder = true, .imageY = 45},
      {.name = "yellow", .key = "yellowsplash", .holder = true, .x = 50, .y = -100, .scaleX = 0.2, .scaleY = 0.2, .rotation = 180},
      {.name = "boost", .key = "cartoon_boost", .holder = true, .x = 52, .y = -200, .scaleX = 0.02, .scaleY = 0.02, .skewX = 10, .skewY = -8.8},
      {.name = "zubaaan", .key = "cartoon_zubaan", .holder = true, .x = 125, .y = -137, .scaleX = 0.12, .scaleY = 0.12, .rotation = 135},
      {.name = "morv", .key = "morv_fubar", .holder = true, .x = 25, .y = -100},
  };
  // clang-format on
  s.rules = {
      showSelf(atStart()),
      TakeoverCutin::hideFlier(atStart()),
  };

  const double hop = m.hopStep, height = m.hopHeight;
  const double fromX = m.runFromX, fromY = m.runFromY;
  const double fall = m.fallFrames, width = m.fallWidth;
  const int fallEnd = 35 + m.fallFrames;
  append(
      s.rules,
      early({
          // The opening.
          show(at(1), "dova"),
          show(at(1), "halde"),
          show(at(1), "morv"),
          hook(at(1), kOpening),
          flash(at(1), &Back_Effects::showComboFX),

          // Dova hops from her place; she stays where she lands.
          path(frames(1, 41), "dova", X, [=](int k) { return hop * k; }),
          path(frames(1, 41), "dova", Y, [=](int k) { return ((k - 20.0) * (k - 20.0) / 400 - 1) * height; }),

          // Halde: in place to 6, runs in, leaps to (275, -275), on to
          // (350, -300), falls; she stays where she lands.
          path(frames(7, 18), "halde", X, [=](int k) { return fromX - (k - 6) / 11.0 * fromX; }),
          path(frames(7, 18), "halde", Y, [=](int k) { return fromY - (k - 6) / 11.0 * fromY; }),
      }));
  if (m.loopingLeap) {
    append(s.rules, early({
                        path(frames(19, 26), "halde", X,
                             [](int k) { return 275 * ((k - 17) / 8.0) + loopX((k - 17) / 8.0); }),
                        path(frames(19, 26), "halde", Y,
                             [](int k) { return -275 * ((k - 17) / 8.0) + loopY((k - 17) / 8.0); }),
                        path(frames(19, 26), "halde", Rotation, [](int k) { return 360 * ((k - 17) / 8.0); }),
                    }));
  } else {
    append(s.rules, early({
                        path(frames(19, 26), "halde", X, [](int k) { return 275 * ((k - 17) / 8.0); }),
                        path(frames(19, 26), "halde", Y, [](int k) { return -275 * ((k - 17) / 8.0); }),
                    }));
  }
  append(s.rules,
         early({
             path(frames(27, 35), "halde", X, [](int k) { return 275 + (k - 25) / 9.0 * 75; }),
             path(frames(27, 35), "halde", Y, [](int k) { return -275 - (k - 25) / 9.0 * 25; }),
             path(frames(36, fallEnd), "halde", X, [=](int k) { return 350 + (k - 34) / fall * width; }),
             path(frames(36, fallEnd), "halde", Y,
                  [=](int k) { return -300 + (k - 34.0) * (k - 34.0) / (fall * fall) * 300; }),

             // The takeover: the picture jumps and drifts up and right.
             TakeoverCutin::takeOverFlight(at(ComboCutin::kTakeOver)),
             add(at(ComboCutin::kTakeOver), "morv", X, 20),
             add(at(ComboCutin::kTakeOver), "morv", Y, -20),
             setDrift(at(ComboCutin::kTakeOver), X, m.glideDrift),
             setDrift(at(ComboCutin::kTakeOver), Y, -1.764706),
             setDrift(at(ComboCutin::kTakeOver), Rotation, 3),

             TakeoverCutin::handBackFlight(at(ComboCutin::kHandBack)),
             hide(at(ComboCutin::kHandBack), "morv"),

             // Hidden after the hand-back, it still moves.
             drift(frames(1, ComboCutin::kLastFrame), "morv"),
         }));

  // clang-format off
  append(s.rules, {
                      // moveyellow
                      show(at(1), "yellow"),
                      track("yellow", Scale, {{1, 0.2}, {9, 1}, jumpTo(28, 0.2), {37, 1.6}}),
                      set(at(28), "yellow", X, 300),
                      set(at(28), "yellow", Y, -325),
                      hide(at(58), "yellow"),

                      // The boost text.
                      show(at(1), "boost"),
                      track("boost", X, {{1, 52}, {6, 163}, {20, 275}, jumpTo(28, 154), {33, 338}, {47, 525}}),
                      track("boost", Y, {{1, -200}, {6, -252}, {20, -365}, jumpTo(28, 0), {33, -88}, {47, -275}}),
                      track("boost", Scale, {{1, 0.02}, {6, 1}, jumpTo(28, 0.03), {33, 1.6}}),
                      hide(at(58), "boost"),

                      // The "zubaaan" text.
                      show(at(1), "zubaaan"),
                      track("zubaaan", X, {{1, 125}, {5, 125}, {9, 25}, {27, 25}, jumpTo(28, 417), {32, 417}, {36, 261}, {57, 182}}),
                      track("zubaaan", Y, {{1, -137}, {5, -187}, {9, -162}, {27, -137}, jumpTo(28, -383), {32, -462}, {36, -422}, {57, -383}}),
                      track("zubaaan", Scale, {{1, 0.12}, {5, 0.5}, {9, 0.9}, {27, 1.1}, jumpTo(28, 0.2), {32, 0.75}, {36, 1.4}, {57, 1.8}}),
                      track("zubaaan", Rotation, {{1, 135}, {5, 60}, {9, 0}, jumpTo(28, 135), {32, 60}, {36, 0}}),
                      hide(at(58), "zubaaan"),
                  });
  // clang-format on

  // The sounds; the shake right after its frame's sound.
  for (auto [frame, op] : {std::pair{1, &SoundManager::playPats}, std::pair{5, &SoundManager::playExplosion1},
                           std::pair{50, &SoundManager::playCrashVessa}}) {
    s.rules.push_back(sound(at(frame), op));
    if (frame == m.shakeFrame) s.rules.push_back(shake(at(frame), 30));
  }

  s.lastFrame = ComboCutin::kLastFrame;
  s.callsBack = true;
  s.finish = Finish::TakeDown;
  s.hidesOnStage = true;
  return s.compile();
}

}  // namespace cutin

ComboCutin::ComboCutin(GameManager& gm, const CutinScript& script, const ComboMember& member)
    : TakeoverCutin(gm, script), member(member) {}

void ComboCutin::startAnimation(Callback callback, double p, double pw, double an) {
  px = p;
  power = pw;
  angle = an;
  startTakeover(std::move(callback));
}

void ComboCutin::ownHook(int id) {
  if (id == kOpening) opening();
}

// The picture takes the flier's place and heads in 24 frames for a point
// ahead of the owner, 300 up.
void ComboCutin::opening() {
  gm.characters->hideMorv();
  placeOnFlier("morv", gm, px);
  dx = (member.pictureTargetX - element("morv")->x) / 24;
  dy = (gm.getPY() * kUnitsPerMetre - 300) / 24;
  dr = 15;
}

// Sixteen of the seventeen planned steps run before the hand-back.
void ComboCutin::takeOver() {
  gm.slowDown(30, 0.002);
  gm.glide((px + kGlideAhead - gm.getPX()) / kGlideTime);
  gm.setPY(kLiftTo);
}

// The velocity held when the partner's special began, plus this boost; the
// slow motion of the takeover runs on. The spin goes on from the picture.
bool ComboCutin::handBack() {
  gm.vpop();
  gm.boost(power, angle);
  gm.rot = wholeDegrees("morv");
  return true;
}

}  // namespace skyhop
