#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using RecordEntries = std::map<std::string, std::string, std::less<>>;

// The on-disk form of a record: a header line, one "key<TAB>value" line per
// entry with both sides escaped, then a line holding the CRC-32 of everything
// before it. Decoding is all or nothing, so a cut or flipped file never yields
// a partial record.
class RecordCodec {
 public:
  static std::string encode(const RecordEntries& entries);
  static std::optional<RecordEntries> decode(std::string_view bytes);
};

}  // namespace engine
