/*
 * Arranges rectangles on pages by tracking the outline of what is already placed and putting each
 * new one where it ends at the smallest y. pack checks and sorts the sizes, then tries page
 * widths; packInto fills pages at one width, and a Skyline per page finds the spots. The outline
 * deals in padded cells, and packInto turns their corners into the positions of the pictures
 * themselves.
 */
#include "SkylinePacker.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>

namespace atlaspack {

namespace {

// The top outline of one page: segments left to right, each at height y.
class Skyline {
 public:
  Skyline(int width, int height) : width_(width), height_(height) { segs_.push_back({0, 0, width}); }

  // The same outline with no room past `size`.
  Skyline within(Size size) const {
    // Segments may now reach past the new width. They need no cutting, since fits refuses a cell
    // that ends beyond width_.
    Skyline s = *this;
    s.width_ = std::min(width_, size.w);
    s.height_ = std::min(height_, size.h);
    return s;
  }

  // Bottom-left placement of a w x h cell; false if it does not fit.
  bool place(int w, int h, int& outX, int& outY) {
    int bestTop = std::numeric_limits<int>::max(), bestX = 0, bestY = 0;
    std::size_t bestIndex = segs_.size();
    for (std::size_t i = 0; i < segs_.size(); ++i) {
      int y = 0;
      if (!fits(i, w, h, y)) continue;
      // Only the left ends of segments are tried. With heights 50 over x 0 to 40 and 20 over 40 to
      // 100, a 30x10 cell would end at 60 or at 30, so it goes to (40, 20).
      if (y + h < bestTop || (y + h == bestTop && segs_[i].x < bestX)) {
        bestTop = y + h;
        bestX = segs_[i].x;
        bestY = y;
        bestIndex = i;
      }
    }
    if (bestIndex == segs_.size()) return false;
    raise(bestIndex, bestX, bestY + h, w);
    outX = bestX;
    outY = bestY;
    return true;
  }

 private:
  struct Seg {
    int x, y, w;
  };

  bool fits(std::size_t i, int w, int h, int& y) const {
    const int x = segs_[i].x;
    // This must come before the walk below: the segments cover the full width, so a cell that ends
    // inside it cannot run off the list.
    if (x + w > width_) return false;
    y = 0;
    for (int left = w; left > 0; ++i) {
      // The cell rests on the highest segment under it, and the space above lower ones is lost.
      y = std::max(y, segs_[i].y);
      left -= segs_[i].w;
    }
    return y + h <= height_;
  }

  void raise(std::size_t i, int x, int top, int w) {
    // Raising 40 pixels to 20 on an empty 128-wide page leaves {0, 20, 40} and {40, 0, 88}.
    segs_.insert(segs_.begin() + static_cast<long>(i), {x, top, w});
    // Cut the segments the new one now covers.
    for (std::size_t j = i + 1; j < segs_.size();) {
      const int end = x + w;
      if (segs_[j].x >= end) break;
      const int overlap = end - segs_[j].x;
      if (overlap >= segs_[j].w) {
        // j stays put, as the next segment has moved into its place.
        segs_.erase(segs_.begin() + static_cast<long>(j));
      } else {
        segs_[j].x += overlap;
        segs_[j].w -= overlap;
        break;
      }
    }
    // Joins neighbours of equal height. j does not advance after a join, so a third equal segment
    // is taken in as well.
    for (std::size_t j = 0; j + 1 < segs_.size();) {
      if (segs_[j].y == segs_[j + 1].y) {
        segs_[j].w += segs_[j + 1].w;
        segs_.erase(segs_.begin() + static_cast<long>(j + 1));
      } else {
        ++j;
      }
    }
  }

  int width_, height_;
  // Sorted by x and without gaps from 0 to the width the page was made with; fits relies on it.
  std::vector<Seg> segs_;
};

}  // namespace

Packing SkylinePacker::pack(const std::vector<Size>& sizes) const {
  // Padding is needed on both sides: a 4096 page with padding 2 takes pictures up to 4092.
  const int limit = maxSize_ - 2 * padding_;
  int widest = 1;
  for (const auto& s : sizes) {
    if (s.w <= 0 || s.h <= 0 || s.w > limit || s.h > limit)
      throw std::invalid_argument("cannot place a " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                  " picture on a page of at most " + std::to_string(maxSize_));
    widest = std::max(widest, s.w + 2 * padding_);
  }
  // Tall ones first: shelves then fill with little waste.
  std::vector<int> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices, so places can stay in input order. The stable sort keeps equal sizes in that
  // order too, which makes the result repeatable.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return sizes[a].h != sizes[b].h ? sizes[a].h > sizes[b].h : sizes[a].w > sizes[b].w;
  });

  Packing best;
  long bestArea = std::numeric_limits<long>::max();
  for (int width = 128; width < maxSize_ + 128; width += 128) {
    // The last step is cut to the maximum: a maxSize of 300 tries 128, 256 and 300.
    const int w = std::min(width, maxSize_);
    if (w < widest) continue;
    Packing p = packInto(sizes, order, w);
    if (p.pages.size() > 1) continue;
    const long area = p.pages.empty() ? 0L : static_cast<long>(p.pages[0].w) * p.pages[0].h;
    // On equal areas the narrower page, tried first, stays. The area includes any growth caused by
    // the reserved cell.
    if (area < bestArea) {
      bestArea = area;
      best = std::move(p);
    }
  }
  // Still at its start value, bestArea means that no width held everything on one page.
  if (bestArea != std::numeric_limits<long>::max()) return best;
  return packInto(sizes, order, maxSize_);
}

Packing SkylinePacker::packInto(const std::vector<Size>& sizes, const std::vector<int>& order,
                                int width) const {
  Packing out;
  out.places.resize(sizes.size());
  std::vector<Skyline> lines;
  // Places a w x h picture with its padding on `page`; false if it has no room.
  const auto place = [&](std::size_t page, Size s, Placement& at, Skyline& line) {
    const int cw = s.w + 2 * padding_, ch = s.h + 2 * padding_;
    int x = 0, y = 0;
    if (!line.place(cw, ch, x, y)) return false;
    at = {static_cast<int>(page), x + padding_, y + padding_};
    // The page grows to the far edge of the padded cell: a 10x10 picture with padding 2 lands at
    // (2, 2) and needs a 14x14 page.
    out.pages[page].w = std::max(out.pages[page].w, x + cw);
    out.pages[page].h = std::max(out.pages[page].h, y + ch);
    return true;
  };
  for (int index : order) {
    // Pages are tried from the first on, so small late pictures can still fill room on early
    // pages.
    std::size_t page = 0;
    while (page < lines.size() && !place(page, sizes[index], out.places[index], lines[page])) ++page;
    if (page == lines.size()) {
      lines.emplace_back(width, maxSize_);
      out.pages.push_back({0, 0});
      out.reserved.push_back({-1, 0, 0});
      // The result can be ignored, because pack has refused anything too large for an empty page
      // of this width.
      place(page, sizes[index], out.places[index], lines.back());
    }
  }
  // Last, into what room is left, inside the page's size if it can: the
  // pictures lie where they would without it.
  if (reserve_.w > 0 && reserve_.h > 0)
    for (std::size_t page = 0; page < lines.size(); ++page) {
      // This limited copy keeps the page from growing. Only if it has no room is the full outline
      // tried, which may enlarge the page.
      Skyline inside = lines[page].within(out.pages[page]);
      if (!place(page, reserve_, out.reserved[page], inside) &&
          !place(page, reserve_, out.reserved[page], lines[page]))
        out.reserved[page] = {-1, 0, 0};
    }
  return out;
}

}  // namespace atlaspack
