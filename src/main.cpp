// Picks the backends (window or headless) and starts the game.
#include <iostream>

#include "BuildSettings.h"
#include "engine/app/App.h"
#include "skyhop/Skyhop.h"

int main(int argc, char** argv) {
  engine::Options options;
  if (auto error = engine::Options::parse(argc, argv, options, skyhop::Skyhop::commandLineFlags())) {
    std::cerr << "skyhop: " << *error << "\n" << engine::Options::usage("skyhop");
    return 2;
  }
  if (options.help) {
    std::cout << "Skyhop " << settings::kVersion << ": launch the flier as far as it will go.\n"
              << engine::Options::usage("skyhop") << skyhop::Skyhop::commandLineHelp();
    return 0;
  }
  if (options.version) {
    std::cout << "skyhop " << settings::kVersion << "\n";
    return 0;
  }
  engine::App app(options);
  return app.run([](engine::App& a) { return std::make_shared<skyhop::Skyhop>(a); });
}
