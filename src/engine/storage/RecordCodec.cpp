/*
 * Turns a map of strings into checksummed text and back. Encoding sums the header and the escaped
 * lines together, then appends the sum; decoding checks length, header, tag and sum before it
 * splits a single line. Escaping leaves no raw tab or newline inside a key or value, so the
 * decoder can search for both as plain separators.
 */
#include "engine/storage/RecordCodec.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kHeader = "record v1\n";
constexpr std::string_view kChecksumTag = "crc32 ";
// 6 bytes of tag, 8 hex digits and a newline make 15. The fixed length lets decode cut this line
// off the end without searching for it.
constexpr std::size_t kChecksumLine = kChecksumTag.size() + 8 + 1;
constexpr char kHexDigits[] = "0123456789abcdef";

std::uint32_t crc32(std::string_view bytes) {
  // Built on the first call. The language makes this initialisation thread-safe, so two threads
  // may encode or decode first at the same moment.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string hex32(std::uint32_t v) {
  std::string s(8, '0');
  // Fills from the last digit backwards, so small values keep their leading zeros: 0x1A gives
  // "0000001a".
  for (int i = 7; i >= 0; --i, v >>= 4) s[i] = kHexDigits[v & 0xF];
  return s;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Capitals are refused, since hex32 and appendEscaped write lower case.
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Control bytes (the separators among them) and the backslash become escapes;
// everything else, UTF-8 included, stays as it is.
void appendEscaped(std::string& out, std::string_view text) {
  // Unsigned, because a signed char would make UTF-8 bytes such as 0xC3 negative and get them
  // escaped as control bytes.
  for (unsigned char b : text) {
    if (b == '\\') {
      out += "\\\\";
    } else if (b < 0x20 || b == 0x7F) {
      out += "\\x";
      out += kHexDigits[b >> 4];
      out += kHexDigits[b & 0xF];
    } else {
      out += static_cast<char>(b);
    }
  }
}

// Accepts exactly what appendEscaped produces.
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F) return std::nullopt;
    if (b != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      i += 1;
      continue;
    }
    // An escape takes four characters, so the last index, i + 3, must lie inside the text.
    if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
    const int hi = hexValue(text[i + 2]);
    const int lo = hexValue(text[i + 3]);
    if (hi < 0 || lo < 0) return std::nullopt;
    const auto decoded = static_cast<unsigned char>(hi * 16 + lo);
    // "\x41" is refused although it would spell "A": each string has one encoding only.
    if (decoded >= 0x20 && decoded != 0x7F) return std::nullopt;
    out += static_cast<char>(decoded);
    i += 3;
  }
  return out;
}

}  // namespace

std::string RecordCodec::encode(const RecordEntries& entries) {
  std::string out(kHeader);
  for (const auto& [key, value] : entries) {
    appendEscaped(out, key);
    out += '\t';
    appendEscaped(out, value);
    out += '\n';
  }
  const std::string checksum = hex32(crc32(out));
  out += kChecksumTag;
  out += checksum;
  out += '\n';
  return out;
}

std::optional<RecordEntries> RecordCodec::decode(std::string_view bytes) {
  // The shortest record, one without entries, is 10 + 15 = 25 bytes. Anything less would wrap the
  // subtraction below.
  if (bytes.size() < kHeader.size() + kChecksumLine) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksumLine);
  const std::string_view trailer = bytes.substr(body.size());
  if (!body.starts_with(kHeader) || !trailer.starts_with(kChecksumTag) || trailer.back() != '\n') {
    return std::nullopt;
  }
  if (trailer.substr(kChecksumTag.size(), 8) != hex32(crc32(body))) return std::nullopt;

  RecordEntries entries;
  std::string_view rest = body.substr(kHeader.size());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    // The first tab splits the line; a second one lands in the value, where unescape rejects it.
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    auto key = unescape(line.substr(0, tab));
    auto value = unescape(line.substr(tab + 1));
    if (!key || !value) return std::nullopt;
    // A repeated key fails the whole record instead of one value silently winning.
    if (!entries.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
  }
  return entries;
}

}  // namespace engine
