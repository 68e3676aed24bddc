#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

// Doubles to and from decimal text, as std::to_chars and std::from_chars do
// for double. Every toolchain the game is built with has the integer forms,
// not all have the floating-point ones; the texts here are the same to the
// bit, so records and traces read alike whichever build wrote them.
namespace engine::decimal {

// Room for any shortest text (sign, 17 digits, point, exponent).
inline constexpr std::size_t kShortestMax = 32;

// The shortest text that reads back as `value`, fixed or scientific,
// whichever is shorter (fixed on a tie). `first` must hold kShortestMax chars.
char* writeShortest(char* first, double value);

// writeShortest as a string.
std::string shortest(double value);

// The shortest round-trip digits in fixed notation only. Returns the end, or
// nullptr if [first, last) is too small (a huge value can need 310 chars).
char* writeShortestFixed(char* first, char* last, double value);

// Reads the longest prefix of [first, last) that from_chars in general format
// would: an optional '-', digits with an optional point, an optional
// exponent; or inf, infinity, nan. No spaces, no '+', no hexadecimal. On no
// match: invalid_argument and ptr == first; out of range: result_out_of_range.
// `value` is changed only on success.
std::from_chars_result read(const char* first, const char* last, double& value);

// True when the whole of `text` reads as one number.
bool readWhole(std::string_view text, double& value);

}  // namespace engine::decimal
