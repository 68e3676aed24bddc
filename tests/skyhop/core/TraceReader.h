#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skyhop::test {

// A JSON value read back from a trace line; numbers are parsed to the very
// double their shortest text stands for.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<JsonValue> array;
  std::map<std::string, JsonValue> object;

  bool isNull() const { return kind == Kind::Null; }
  const JsonValue& operator[](const std::string& key) const;
  bool has(const std::string& key) const { return object.count(key) != 0; }
};

// Throws std::runtime_error on anything that is not one JSON value.
JsonValue parseJson(std::string_view text);

}  // namespace skyhop::test
