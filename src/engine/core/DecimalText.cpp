#include "engine/core/DecimalText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::decimal {

namespace {

// The correctly rounded digits of |value| with `digits` significant ones:
// fills `out` with the digits (no point) and returns the decimal exponent of
// the first one.
int roundedDigits(double value, int digits, char* out, int& count) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
  // buf: d[.ddd]e±xx
  count = 0;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') out[count++] = *p;
  return std::atoi(p + 1);
}

bool readsBack(const char* digits, int count, int exponent, double magnitude) {
  char buf[48];
  std::memcpy(buf, digits, count);
  std::snprintf(buf + count, sizeof buf - count, "e%d", exponent - (count - 1));
  return std::strtod(buf, nullptr) == magnitude;
}

// Moves the last of `count` digits one step up or down, carrying; the
// exponent follows when the carry adds or removes a leading digit.
void stepLastDigit(char* digits, int& count, int& exponent, int step) {
  int i = count - 1;
  const char limit = step > 0 ? '9' : '0';
  for (; i >= 0 && digits[i] == limit; --i) digits[i] = step > 0 ? '0' : '9';
  if (i >= 0) {
    digits[i] = static_cast<char>(digits[i] + step);
  } else {  // 99..9 + 1: one more leading digit
    std::memmove(digits + 1, digits, count);
    digits[0] = '1';
    ++exponent;
    ++count;
  }
  if (digits[0] == '0') {  // 10..0 - 1: one leading digit fewer
    std::memmove(digits, digits + 1, --count);
    --exponent;
  }
}

// The `digits`-digit text that reads back as `magnitude`: the correctly
// rounded one, or, where the value's rounding interval is lopsided (a power
// of two), its neighbour on the wider side. Returns false if none does.
bool roundTripDigits(double magnitude, int digits, char* out, int& count, int& exponent) {
  exponent = roundedDigits(magnitude, digits, out, count);
  if (readsBack(out, count, exponent, magnitude)) return true;
  for (int step : {1, -1}) {
    char d[24];
    int n = count, e = exponent;
    std::memcpy(d, out, count);
    stepLastDigit(d, n, e, step);
    if (readsBack(d, n, e, magnitude)) {
      std::memcpy(out, d, n);
      count = n;
      exponent = e;
      return true;
    }
  }
  return false;
}

// Shortest digits that round-trip, the closest to the value among them;
// trailing zeros dropped. A text that reads back with n digits padded with a
// zero reads back with n + 1, so the digit count can be bisected.
int shortestDigits(double value, char* out, int& count) {
  const double magnitude = std::fabs(value);
  int lo = 1, hi = 17;  // 17 digits always read back
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    char d[24];
    int n = 0, e = 0;
    if (roundTripDigits(magnitude, mid, d, n, e))
      hi = mid;
    else
      lo = mid + 1;
  }
  int exponent = 0;
  roundTripDigits(magnitude, lo, out, count, exponent);
  while (count > 1 && out[count - 1] == '0') --count;
  return exponent;
}

// A whole number longer than its shortest digits is written with all its
// exact digits: every such text is as long, and the exact one is nearest.
char* writeFixed(char* p, double magnitude, const char* digits, int count, int exponent) {
  if (exponent + 1 > count) return p + std::snprintf(p, 330, "%.0f", magnitude);
  if (exponent < 0) {
    *p++ = '0';
    *p++ = '.';
    for (int i = -1; i > exponent; --i) *p++ = '0';
    std::memcpy(p, digits, count);
    return p + count;
  }
  for (int i = 0; i < count; ++i) {
    if (i == exponent + 1) *p++ = '.';
    *p++ = digits[i];
  }
  return p;
}

char* writeScientific(char* p, const char* digits, int count, int exponent) {
  *p++ = digits[0];
  if (count > 1) {
    *p++ = '.';
    std::memcpy(p, digits + 1, count - 1);
    p += count - 1;
  }
  return p + std::snprintf(p, 8, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
}

int fixedLength(int count, int exponent) {
  if (exponent < 0) return 1 - exponent + count;  // "0." zeros digits
  return exponent + 1 + (count > exponent + 1 ? count - exponent : 0);
}

int scientificLength(int count, int exponent) {
  const int e = std::abs(exponent);
  return count + (count > 1 ? 1 : 0) + 2 + (e >= 100 ? 3 : 2);
}

char* writeSpecial(char* p, double value) {
  if (std::isnan(value)) {
    if (std::signbit(value)) *p++ = '-';
    std::memcpy(p, "nan", 3);
    return p + 3;
  }
  if (value < 0) *p++ = '-';
  std::memcpy(p, "inf", 3);
  return p + 3;
}

bool isLetter(char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }

bool matchWord(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || !isLetter(*p, *word)) return false;
  return true;
}

const char* digitsEnd(const char* p, const char* last) {
  while (p != last && *p >= '0' && *p <= '9') ++p;
  return p;
}

}  // namespace

char* writeShortest(char* first, double value) {
  char* p = first;
  if (!std::isfinite(value)) return writeSpecial(p, value);
  if (std::signbit(value)) *p++ = '-';
  if (value == 0) {
    *p++ = '0';
    return p;
  }
  char digits[24];
  int count = 0;
  const int exponent = shortestDigits(value, digits, count);
  if (fixedLength(count, exponent) <= scientificLength(count, exponent))
    return writeFixed(p, std::fabs(value), digits, count, exponent);
  return writeScientific(p, digits, count, exponent);
}

std::string shortest(double value) {
  char buf[kShortestMax];
  return std::string(buf, writeShortest(buf, value));
}

char* writeShortestFixed(char* first, char* last, double value) {
  char buf[330];
  char* p = buf;
  if (!std::isfinite(value)) {
    p = writeSpecial(p, value);
  } else {
    if (std::signbit(value)) *p++ = '-';
    if (value == 0) {
      *p++ = '0';
    } else {
      char digits[24];
      int count = 0;
      const int exponent = shortestDigits(value, digits, count);
      p = writeFixed(p, std::fabs(value), digits, count, exponent);
    }
  }
  const std::size_t n = p - buf;
  if (n > static_cast<std::size_t>(last - first)) return nullptr;
  std::memcpy(first, buf, n);
  return first + n;
}

std::from_chars_result read(const char* first, const char* last, double& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = nullptr;
  if (matchWord(p, last, "inf")) {
    end = matchWord(p, last, "infinity") ? p + 8 : p + 3;
  } else if (matchWord(p, last, "nan")) {
    end = p + 3;
    // nan(n-char-sequence) is taken whole when the parenthesis closes.
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') end = q + 1;
    }
  } else {
    const char* intEnd = digitsEnd(p, last);
    const char* fracEnd = intEnd;
    if (intEnd != last && *intEnd == '.') fracEnd = digitsEnd(intEnd + 1, last);
    const bool anyDigit = intEnd != p || fracEnd > intEnd + 1;
    if (!anyDigit) return {first, std::errc::invalid_argument};
    end = fracEnd;
    if (end != last && (*end == 'e' || *end == 'E')) {
      const char* q = end + 1;
      if (q != last && (*q == '+' || *q == '-')) ++q;
      const char* expEnd = digitsEnd(q, last);
      if (expEnd != q) end = expEnd;
    }
  }
  const std::string text(first, end);
  errno = 0;
  const double parsed = std::strtod(text.c_str(), nullptr);
  // A subnormal result is still a value; only overflow and underflow to zero fail.
  if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

bool readWhole(std::string_view text, double& value) {
  const char* last = text.data() + text.size();
  const auto r = read(text.data(), last, value);
  return r.ec == std::errc() && r.ptr == last;
}

}  // namespace engine::decimal
