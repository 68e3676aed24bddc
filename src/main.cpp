// Picks the backends (window or headless) and starts the game.
#include <algorithm>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/app/App.h"
#ifdef __EMSCRIPTEN__
#include "engine/app/BrowserLoop.h"
#endif
#include "engine/core/DecimalText.h"
#include "skyhop/Skyhop.h"
#include "skyhop/Units.h"

namespace {

// One parsed launch; parseLaunch lets through only power 0-100 and angle 0-90.
struct DirectLaunch {
  double power = 0, angle = 0;
};

// "--launch POWER:ANGLE" launches at once, as the gauge would; for headless
// runs and tests.
std::optional<DirectLaunch> parseLaunch(const std::string& v) {
  // "80:45" splits at index 2 into power 80 and angle 45. Without a colon there is no launch to
  // read.
  const auto colon = v.find(':');
  if (colon == std::string::npos) return std::nullopt;
  DirectLaunch l;
  const std::string_view text = v;
  if (!engine::decimal::readWhole(text.substr(0, colon), l.power) ||
      !engine::decimal::readWhole(text.substr(colon + 1), l.angle))
    return std::nullopt;
  // Written as a negated "in range" test so that NaN, which fails every comparison, is refused as
  // well.
  if (!(l.power >= 0 && l.power <= 100 && l.angle >= 0 && l.angle <= 90)) return std::nullopt;
  return l;
}

// The "--launch" among the game's options: nothing when not given, false
// when given badly.
std::optional<std::optional<DirectLaunch>> launchOption(const std::vector<std::string>& extra) {
  // The first "--launch" counts, and the element after it is its value.
  const auto flag = std::find(extra.begin(), extra.end(), "--launch");
  // A filled outer optional around an empty inner one: the options are fine, but no launch was
  // asked for.
  if (flag == extra.end()) return std::optional<DirectLaunch>{};
  // As the last option the flag has no value, and flag + 1 must not be read.
  auto launch = flag + 1 != extra.end() ? parseLaunch(*(flag + 1)) : std::nullopt;
  // Without this line an empty launch would be wrapped in a filled outer optional, and a bad value
  // would pass as "not given".
  if (!launch) return std::nullopt;
  return launch;
}

// The game as the engine knows it.
engine::AppDescription skyhopApp() {
  engine::AppDescription app;
  app.title = "Skyhop";
  app.name = "skyhop";
  app.dataFolder = "skyhop";
  app.installFolder = "skyhop";
  app.stage = skyhop::kStageSize;
  app.defaultFont = "Arial Black";
  return app;
}

// Shared by the command-line check and by makeGame, which throws it.
constexpr const char* kBadLaunch = "--launch needs POWER:ANGLE with power 0-100 and angle 0-90";

// Returns 2 for a bad command line and 0 after help or version; otherwise the status comes from
// the app. Help and version are answered before the launch is checked, so they work beside a bad
// "--launch".
int play(int argc, char** argv) {
  engine::Options options;
  if (auto error = engine::Options::parse(argc, argv, options, {"--launch"})) {
    std::cerr << "skyhop: " << *error << "\n" << engine::Options::usage("skyhop");
    return 2;
  }
  if (options.help) {
    std::cout << "Skyhop " << settings::kVersion << ": launch the flier as far as it will go.\n"
              << engine::Options::usage("skyhop")
              << "  --launch POWER:ANGLE   launch at once with this power (0-100) and angle (0-90)\n"
              << engine::Options::keysHelp();
    return 0;
  }
  if (options.version) {
    std::cout << "skyhop " << settings::kVersion << "\n";
    return 0;
  }
  // Tests the outer optional only, so a missing "--launch" passes. A bad one ends here, before an
  // App exists.
  if (!launchOption(options.extra)) {
    std::cerr << "skyhop: " << kBadLaunch << "\n";
    return 2;
  }
  const auto makeGame = [](engine::App& a) {
    // A recording may bring its own launch.
    const auto launch = launchOption(a.options().extra);
    if (!launch) throw std::runtime_error(kBadLaunch);
    auto game = std::make_shared<skyhop::Skyhop>(a);
    // Tests the inner optional, not its numbers: "0:0" is still a launch.
    if (*launch) game->launchWhenReady((*launch)->power, (*launch)->angle);
    return game;
  };
#ifdef __EMSCRIPTEN__
  // The page calls the game back after main() returns: the app stays.
  auto* app = new engine::App(skyhopApp(), options);
  app->analyticsProperty = settings::kAnalyticsProperty;
  try {
    // A status other than 0 ends here, and the browser loop is never entered.
    if (const int status = app->start(makeGame)) return status;
  } catch (const std::exception& e) {
    return app->fail(e);
  }
  engine::runBrowserLoop(*app);
  return 0;
#else
  // A local is enough here: run's status is returned directly, and the app is destroyed as play
  // returns.
  engine::App app(skyhopApp(), options);
  app.analyticsProperty = settings::kAnalyticsProperty;
  return app.run(makeGame);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const int status = play(argc, argv);
#ifdef __EMSCRIPTEN__
  if (status != 0) engine::reportStartFailure(status);
#endif
  return status;
}
