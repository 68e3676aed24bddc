#pragma once

#include <vector>

namespace atlaspack {

struct Size {
  int w = 0, h = 0;
};

// Where one rectangle went: its page and the top-left of its pixels (the
// padding lies around this).
struct Placement {
  int page = 0;
  int x = 0, y = 0;
};

struct Packing {
  std::vector<Placement> places;  // in the order of the input sizes
  std::vector<Size> pages;        // each trimmed to what it holds
  // Each page's reserved cell; page -1 where none was asked for, or where the
  // page's pictures left no room for it.
  std::vector<Placement> reserved;
};

// Skyline bottom-left packing. Each rectangle gets `padding` free pixels on
// every side inside its page. Tries page widths in steps of 128 up to
// `maxSize` and keeps the smallest single page that holds everything; fills
// several maxSize pages only when none does. Throws std::invalid_argument
// for a rectangle that cannot fit on a page at all. A `reserve` cell, when
// given, is placed on every page after the rest, padded like them.
class SkylinePacker {
 public:
  SkylinePacker(int maxSize, int padding, Size reserve = {})
      : maxSize_(maxSize), padding_(padding), reserve_(reserve) {}

  Packing pack(const std::vector<Size>& sizes) const;

 private:
  Packing packInto(const std::vector<Size>& sizes, const std::vector<int>& order, int width) const;

  int maxSize_;
  int padding_;
  Size reserve_;
};

}  // namespace atlaspack
