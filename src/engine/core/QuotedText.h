#pragma once

#include <string>
#include <string_view>

namespace engine {

// A short, printable, quoted piece of outside text for an error message:
// enough to find it, never a flood of bytes nor a control byte for the
// terminal. Bytes outside printable ASCII show as \xHH.
std::string quotedExcerpt(std::string_view text, std::size_t shown = 40);

}  // namespace engine
