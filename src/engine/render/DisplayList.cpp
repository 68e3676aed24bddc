#include "engine/render/DisplayList.h"

#include "engine/display/Image.h"
#include "engine/display/TextField.h"

namespace engine {

namespace {
// The bytes of a node that drawing it reads: the transform, visibility,
// kind and opacity within its first two lines, and a drawn kind's own fields
// past the node's.
constexpr size_t kFrontBytes = 128;
constexpr size_t ownBytes(Node::Kind kind) {
  switch (kind) {
    case Node::Kind::Image:
      return sizeof(Image) - sizeof(Node);
    case Node::Kind::Quad:
      return sizeof(Quad) - sizeof(Node);
    case Node::Kind::Text:
      return sizeof(TextField) - sizeof(Node);
    case Node::Kind::Container:
      break;
  }
  return 0;
}
}  // namespace

bool DisplayList::update(const Node& root) {
  const uint64_t revision = Node::shapeRevision();
  if (&root == root_ && revision == revision_ && !entries_.empty()) return false;
  root_ = &root;
  revision_ = revision;
  entries_.clear();
  // Room for twice the tree whenever it comes near outgrowing the list: a
  // tree that grows in play (a cut-in's parts joining) finds room made
  // before, and building the list again allocates nothing.
  if (entries_.capacity() < kFirstRoom) reserve(kFirstRoom);
  add(root, -1);
  if (entries_.capacity() < 2 * entries_.size()) reserve(2 * entries_.size());
  worlds_.resize(entries_.size());
  alphas_.resize(entries_.size());
  return true;
}

void DisplayList::reserve(size_t n) {
  entries_.reserve(n);
  worlds_.reserve(n);
  alphas_.reserve(n);
}

void DisplayList::add(const Node& n, int parent) {
  const int self = static_cast<int>(entries_.size());
  entries_.push_back({&n, parent, 0, n.kind()});
  for (const NodePtr& child : n.children()) add(*child, self);
  entries_[static_cast<size_t>(self)].end = static_cast<int>(entries_.size());
}

void DisplayList::prefetchNode(size_t i) const {
  const Entry& e = entries_[i];
  const char* p = reinterpret_cast<const char*>(e.node);
  for (size_t at = 0; at < kFrontBytes; at += 64) __builtin_prefetch(p + at);
  const size_t own = ownBytes(e.kind);
  for (size_t at = 0; at < own; at += 64) __builtin_prefetch(p + sizeof(Node) + at);
  if (own) __builtin_prefetch(p + sizeof(Node) + own - 1);
}

}  // namespace engine
