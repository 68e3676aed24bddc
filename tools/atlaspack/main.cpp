// Packs baked pictures into one asset folder of the game.
//
//   atlaspack --manifest FILE --out DIR [--own-pages] [--max 4096] [--padding 2]

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "AtlasBuilder.h"

int main(int argc, char** argv) {
  std::string manifest, out;
  bool ownPages = false;
  int maxSize = 4096, padding = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--manifest" && hasValue)
      manifest = argv[++i];
    else if (arg == "--out" && hasValue)
      out = argv[++i];
    else if (arg == "--max" && hasValue)
      maxSize = std::stoi(argv[++i]);
    else if (arg == "--padding" && hasValue)
      padding = std::stoi(argv[++i]);
    else if (arg == "--own-pages")
      ownPages = true;
    else {
      std::fprintf(stderr, "atlaspack: unknown argument '%s'\n", arg.c_str());
      return 2;
    }
  }
  if (manifest.empty() || out.empty()) {
    std::fprintf(stderr,
                 "usage: atlaspack --manifest FILE --out DIR [--own-pages] [--max N] [--padding N]\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(out);
    const auto entries = atlaspack::readManifest(manifest);
    const atlaspack::AtlasBuilder builder(maxSize, padding);
    const auto stats = ownPages ? builder.ownPages(entries, out) : builder.packed(entries, out);
    std::printf("atlaspack: %s: %zu textures on %d page(s), %.1f MiB as RGBA\n", out.c_str(), entries.size(),
                stats.pages, static_cast<double>(stats.bytes) / (1024.0 * 1024.0));
  } catch (const std::exception& err) {
    std::fprintf(stderr, "atlaspack: %s\n", err.what());
    return 1;
  }
  return 0;
}
