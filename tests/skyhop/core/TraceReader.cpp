/*
 * Reads one line of compact JSON into a tree of values by recursive descent. Parsing starts at a
 * value, whose first character picks its kind; objects and arrays call back into the same step for
 * their contents. A single position moves forward through the text, and any mismatch throws with
 * that position and the full text.
 */
#include "TraceReader.h"

#include <charconv>
#include <stdexcept>

namespace skyhop::test {

namespace {

// Holds only a view, so the text must outlive the parser. Spaces between tokens are not skipped,
// and one there is an error.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  JsonValue document() {
    JsonValue v = value();
    // A valid value followed by anything else is refused, even a trailing space or newline.
    if (i_ != s_.size()) fail("trailing text");
    return v;
  }

 private:
  [[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("json: " + what + " at " + std::to_string(i_) + " in " + std::string(s_));
  }
  // Gives a zero character at the end of the text, so callers can compare without checking the
  // length first.
  char peek() { return i_ < s_.size() ? s_[i_] : '\0'; }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected ") + c);
    ++i_;
  }
  bool literal(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }

  JsonValue value() {
    JsonValue v;
    const char c = peek();
    if (c == '{') {
      v.kind = JsonValue::Kind::Object;
      ++i_;
      if (peek() == '}') {
        ++i_;
        return v;
      }
      for (;;) {
        std::string key = string();
        expect(':');
        // If a key occurs twice, the later value replaces the earlier one.
        v.object[key] = value();
        if (peek() == ',') {
          ++i_;
          continue;
        }
        expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.kind = JsonValue::Kind::Array;
      ++i_;
      if (peek() == ']') {
        ++i_;
        return v;
      }
      for (;;) {
        v.array.push_back(value());
        if (peek() == ',') {
          ++i_;
          continue;
        }
        expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.kind = JsonValue::Kind::String;
      v.string = string();
      return v;
    }
    // A new value is already of kind Null, so nothing needs setting.
    if (literal("null")) return v;
    if (literal("true") || literal("false")) {
      v.kind = JsonValue::Kind::Bool;
      // The position is now just past the word, so the letter before the final e tells them apart:
      // u in true, s in false.
      v.boolean = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
      return v;
    }
    v.kind = JsonValue::Kind::Number;
    const char* begin = s_.data() + i_;
    // Whatever matched nothing above is tried as a number, empty input included. A number too
    // large for a double, such as 1e400, fails too.
    const auto res = std::from_chars(begin, s_.data() + s_.size(), v.number);
    if (res.ec != std::errc() || res.ptr == begin) fail("bad number");
    i_ += static_cast<size_t>(res.ptr - begin);
    return v;
  }

  std::string string() {
    expect('"');
    std::string out;
    while (peek() != '"') {
      // At the end of the text peek never gives a quote, so this check is what ends the loop.
      if (i_ >= s_.size()) fail("unterminated string");
      char c = s_[i_++];
      if (c == '\\') {
        const char e = s_[i_++];
        switch (e) {
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          case 'r':
            c = '\r';
            break;
          case 'b':
            c = '\b';
            break;
          case 'f':
            c = '\f';
            break;
          case 'u':
            fail("\\u escapes are not expected in a trace");
          default:
            // Covers an escaped quote, backslash or slash, which stand for themselves.
            c = e;
        }
      }
      out += c;
    }
    ++i_;
    return out;
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
  // A lookup never adds a field. One that is absent throws, while one present as null comes back
  // as a Null value.
  auto it = object.find(key);
  if (it == object.end()) throw std::runtime_error("json: no field " + key);
  return it->second;
}

JsonValue parseJson(std::string_view text) { return Parser(text).document(); }

}  // namespace skyhop::test
