// Picks the backends (window or headless) and starts the game.
#include <iostream>
#include <optional>
#include <string>

#include "BuildSettings.h"
#include "engine/app/App.h"
#include "engine/core/DecimalText.h"
#include "skyhop/Skyhop.h"

namespace {

struct DirectLaunch {
  double power = 0, angle = 0;
};

// "--launch POWER:ANGLE" launches at once, as the gauge would; for headless
// runs and tests.
std::optional<DirectLaunch> parseLaunch(const std::string& v) {
  const auto colon = v.find(':');
  if (colon == std::string::npos) return std::nullopt;
  DirectLaunch l;
  const std::string_view text = v;
  if (!engine::decimal::readWhole(text.substr(0, colon), l.power) ||
      !engine::decimal::readWhole(text.substr(colon + 1), l.angle))
    return std::nullopt;
  if (!(l.power >= 0 && l.power <= 100 && l.angle >= 0 && l.angle <= 90)) return std::nullopt;
  return l;
}

}  // namespace

int main(int argc, char** argv) {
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
  std::optional<DirectLaunch> launch;
  for (size_t i = 0; i < options.extra.size(); ++i) {
    if (options.extra[i] != "--launch") continue;
    launch = i + 1 < options.extra.size() ? parseLaunch(options.extra[i + 1]) : std::nullopt;
    if (!launch) {
      std::cerr << "skyhop: --launch needs POWER:ANGLE with power 0-100 and angle 0-90\n";
      return 2;
    }
  }
  engine::App app(options);
  app.analyticsProperty = settings::kAnalyticsProperty;
  return app.run([&](engine::App& a) {
    auto game = std::make_shared<skyhop::Skyhop>(a);
    if (launch) game->launchWhenReady(launch->power, launch->angle);
    return game;
  });
}
