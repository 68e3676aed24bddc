#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DecimalText.h"

namespace engine {

// Appends the fields of one JSON object to a string. Numbers are written in
// shortest round-trip form so a reader gets the very doubles back.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  void close() { out_ += '}'; }

  JsonObject& num(std::string_view key, double v) {
    this->key(key);
    appendNumber(out_, v);
    return *this;
  }
  JsonObject& num(std::string_view key, std::optional<double> v) {
    if (!v) return null(key);
    return num(key, *v);
  }
  JsonObject& integer(std::string_view key, int64_t v) {
    this->key(key);
    out_ += std::to_string(v);
    return *this;
  }
  JsonObject& str(std::string_view key, std::string_view v) {
    this->key(key);
    appendString(out_, v);
    return *this;
  }
  JsonObject& boolean(std::string_view key, bool v) {
    this->key(key);
    out_ += v ? "true" : "false";
    return *this;
  }
  JsonObject& null(std::string_view key) {
    this->key(key);
    out_ += "null";
    return *this;
  }
  // Raw JSON text as the value.
  JsonObject& raw(std::string_view key, std::string_view json) {
    this->key(key);
    out_ += json;
    return *this;
  }

  static void appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {  // JSON has no NaN or infinity
      out += "null";
      return;
    }
    char buf[decimal::kShortestMax];
    out.append(buf, decimal::writeShortest(buf, v));
  }
  static void appendString(std::string& out, std::string_view v);

 private:
  void key(std::string_view k) {
    if (!first_) out_ += ',';
    first_ = false;
    appendString(out_, k);
    out_ += ':';
  }
  std::string& out_;
  bool first_ = true;
};

}  // namespace engine
