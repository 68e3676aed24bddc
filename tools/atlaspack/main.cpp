// Packs baked pictures into one asset folder of the game.
//
//   atlaspack [--padding 2] [--levels 1] --manifest FILE [[--padding N] [--levels N] --manifest FILE...]
//             --out DIR [--own-pages] [--max 4096]
//
// Each manifest is packed onto pages of its own, with the padding and the
// number of levels (the page and its half-size copies) given before it.

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "AtlasBuilder.h"

int main(int argc, char** argv) {
  struct Manifest {
    std::string file;
    int padding, levels;
  };
  std::vector<Manifest> manifests;
  std::string out;
  bool ownPages = false;
  int maxSize = 4096, padding = 2, levels = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--manifest" && hasValue)
      manifests.push_back({argv[++i], padding, levels});
    else if (arg == "--out" && hasValue)
      out = argv[++i];
    else if (arg == "--max" && hasValue)
      maxSize = std::stoi(argv[++i]);
    else if (arg == "--padding" && hasValue)
      padding = std::stoi(argv[++i]);
    else if (arg == "--levels" && hasValue)
      levels = std::stoi(argv[++i]);
    else if (arg == "--own-pages")
      ownPages = true;
    else {
      std::fprintf(stderr, "atlaspack: unknown argument '%s'\n", arg.c_str());
      return 2;
    }
  }
  if (manifests.empty() || out.empty()) {
    std::fprintf(
        stderr,
        "usage: atlaspack [--padding N] --manifest FILE [[--padding N] --manifest FILE...] --out DIR "
        "[--own-pages] [--max N]\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(out);
    std::vector<atlaspack::Group> groups;
    std::vector<atlaspack::Entry> all;
    for (const auto& m : manifests) {
      groups.push_back({atlaspack::readManifest(m.file), m.padding, m.levels});
      all.insert(all.end(), groups.back().entries.begin(), groups.back().entries.end());
    }
    const atlaspack::AtlasBuilder builder(maxSize);
    const auto stats = ownPages ? builder.ownPages(all, out) : builder.packed(groups, out);
    std::printf("atlaspack: %s: %zu textures on %d page(s), %.1f MiB as RGBA\n", out.c_str(), all.size(),
                stats.pages, static_cast<double>(stats.bytes) / (1024.0 * 1024.0));
  } catch (const std::exception& err) {
    std::fprintf(stderr, "atlaspack: %s\n", err.what());
    return 1;
  }
  return 0;
}
