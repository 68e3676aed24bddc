#pragma once

#include <memory>

#include "engine/core/AppDescription.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Timer.h"
#include "engine/core/Trace.h"

namespace engine {

class Stage;
class Platform;
class Audio;
class AssetLoader;
class Storage;
class Ads;
class Analytics;

// The services of one run of the app, reached by the game through
// Runtime::current(). The window app, the headless runner and each test set
// one up; the backends are owned elsewhere.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static bool exists();

  AppDescription app;  // set by the app; tests leave what they do not need empty
  Clock clock;
  TimerQueue timers{clock};
  Random random;
  Trace trace;
  Stage* stage = nullptr;
  Platform* platform = nullptr;
  Audio* audio = nullptr;
  AssetLoader* assets = nullptr;
  Storage* storage = nullptr;
  Ads* ads = nullptr;              // none: no ad is heard of
  Analytics* analytics = nullptr;  // none: nothing is sent

 private:
  Runtime* previous_;
};

}  // namespace engine
