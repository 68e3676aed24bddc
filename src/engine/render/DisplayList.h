#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace engine {

// A display tree flattened in drawing order, made again only when some
// tree's shape has changed since. A frame then reads one contiguous array
// and knows every node it will visit before it gets there, so it can ask
// for them ahead instead of waiting on each node's children in turn once
// the nodes have left the cache.
class DisplayList {
 public:
  struct Entry {
    const Node* node;
    int parent;  // the parent's entry; -1 for the root
    int end;     // one past the last entry of this node's subtree
    Node::Kind kind;
  };

  // Brings the list up to date with the tree under `root`; true when it was
  // made again, which changes what every index means.
  bool update(const Node& root);
  const std::vector<Entry>& entries() const { return entries_; }
  // How many entries the list holds without allocating.
  size_t room() const { return entries_.capacity(); }

  // Calls draw(index, entry, world, alpha) for every node shown, parents
  // first, with its transform and opacity multiplied down from `base`.
  // Hidden and fully transparent nodes skip their subtrees. Each entry is
  // handed to soon(index, entry) a few entries before it is drawn, its node
  // already asked for, to ask for what its drawing reads next.
  template <typename Soon, typename Draw>
  void forEachShown(const Matrix& base, Soon&& soon, Draw&& draw);

 private:
  // How many entries ahead a node is asked for, and then its drawing's data.
  static constexpr size_t kNodeAhead = 8, kSoonAhead = 4;
  static constexpr size_t kFirstRoom = 1024;

  void reserve(size_t n);
  void add(const Node& n, int parent);
  void prefetchNode(size_t i) const;

  const Node* root_ = nullptr;
  uint64_t revision_ = 0;
  std::vector<Entry> entries_;
  // Per frame, by entry: the transform to the target and the opacity.
  std::vector<Matrix> worlds_;
  std::vector<double> alphas_;
};

template <typename Soon, typename Draw>
void DisplayList::forEachShown(const Matrix& base, Soon&& soon, Draw&& draw) {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < kNodeAhead; ++i) prefetchNode(i);
  for (size_t i = 0; i < count && i < kSoonAhead; ++i) soon(i, entries_[i]);
  for (size_t i = 0; i < count;) {
    if (i + kNodeAhead < count) prefetchNode(i + kNodeAhead);
    if (i + kSoonAhead < count) soon(i + kSoonAhead, entries_[i + kSoonAhead]);
    const Entry& e = entries_[i];
    const Node& n = *e.node;
    if (!n.visible || n.alpha() <= 0) {
      i = static_cast<size_t>(e.end);
      continue;
    }
    const bool root = e.parent < 0;
    const Matrix m = (root ? base : worlds_[static_cast<size_t>(e.parent)]) * n.transformationMatrix();
    const double alpha = (root ? 1 : alphas_[static_cast<size_t>(e.parent)]) * n.alpha();
    worlds_[i] = m;
    alphas_[i] = alpha;
    draw(i, e, m, alpha);
    ++i;
  }
}

}  // namespace engine
