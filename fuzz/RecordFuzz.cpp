// A stored record file is whatever is on disk: decoding must never crash, and
// anything it accepts must encode back to the very same bytes' meaning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/storage/RecordCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto entries = engine::RecordCodec::decode(bytes);
  if (!entries) return 0;
  const auto again = engine::RecordCodec::decode(engine::RecordCodec::encode(*entries));
  if (!again || *again != *entries) std::abort();
  return 0;
}
