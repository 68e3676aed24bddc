// A recording may come from anyone: the options it carries are only the ones
// a recording may hold (never a file or folder), and a recording the replay
// takes writes out and reads back to the same run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "ScriptText.h"
#include "engine/app/InputScript.h"
#include "engine/app/Options.h"

namespace {

// What a replay takes from a recording, or nothing when it refuses it.
std::optional<engine::Options> replay(const engine::InputScript& script) {
  engine::Options options;
  options.gameFlags = {"--launch"};
  if (options.adopt(script.options)) return std::nullopt;
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<engine::InputScript> parsed =
      fuzz::parseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!parsed) return 0;
  const engine::InputScript& script = *parsed;
  const std::optional<engine::Options> options = replay(script);
  if (!options) return 0;
  if (!options->inputFile.empty() || !options->traceFile.empty() || !options->recordFile.empty() ||
      !options->dataDir.empty() || !options->screenshots.empty() || !options->dumps.empty() ||
      options->help || options->version)
    std::abort();
  if (options->width < 1 || options->height < 1 || options->width > 16384 || options->height > 16384)
    std::abort();

  std::string text;
  if (script.seed) text += "seed " + std::to_string(*script.seed) + "\n";
  for (const auto& words :
       options->replayOptions(options->width, options->height, options->fewerFlashes.value_or(false)))
    text += engine::formatOptionLine(words) + "\n";
  for (const auto& e : script.events) text += engine::formatInputEvent(e) + "\n";
  const std::optional<engine::InputScript> reread = fuzz::parseScript(text, "fuzz-again");
  if (!reread) std::abort();
  const engine::InputScript& again = *reread;
  const std::optional<engine::Options> replayed = replay(again);
  if (!replayed || replayed->width != options->width || replayed->height != options->height ||
      replayed->fewerFlashes.value_or(false) != options->fewerFlashes.value_or(false) ||
      replayed->extra != options->extra || again.seed != script.seed ||
      again.events.size() != script.events.size())
    std::abort();
  return 0;
}
