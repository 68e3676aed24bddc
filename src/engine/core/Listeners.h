#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class ListenerListBase;

// A registration's handle: destroying it (or calling disconnect) ends the
// registration. Move-only; a moved-from or default one holds nothing. It may
// outlive the list it came from, which then ends it first.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  Connection(Connection&& other) noexcept { take(other); }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      take(other);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  void disconnect();
  bool connected() const { return list_ != nullptr; }

 private:
  friend class ListenerListBase;
  Connection(ListenerListBase* list, uint64_t id) : list_(list), id_(id) {}
  void take(Connection& other);

  ListenerListBase* list_ = nullptr;
  uint64_t id_ = 0;
};

// What a Connection needs of its list, whatever the callback type.
class ListenerListBase {
 public:
  ListenerListBase() = default;
  ListenerListBase(const ListenerListBase&) = delete;
  ListenerListBase& operator=(const ListenerListBase&) = delete;

 protected:
  ~ListenerListBase() = default;
  static uint64_t nextId() {
    static uint64_t id = 0;
    return ++id;
  }
  Connection connect(uint64_t id) { return Connection(this, id); }
  static void detach(Connection* c) {
    if (c) c->list_ = nullptr;
  }

 private:
  friend class Connection;
  virtual void end(uint64_t id) = 0;
  virtual void rebind(uint64_t id, Connection* to) = 0;
};

inline void Connection::disconnect() {
  if (!list_) return;
  ListenerListBase* list = list_;
  list_ = nullptr;
  list->end(id_);
}

inline void Connection::take(Connection& other) {
  list_ = other.list_;
  id_ = other.id_;
  other.list_ = nullptr;
  if (list_) list_->rebind(id_, this);
}

// Callbacks in the order they were registered. Each registration is a slot
// kept by value (no allocation beyond the vector's own growth), found again
// by id whenever it is called, so ending or adding registrations from inside
// a callback is safe: the running callback is held outside the list.
template <typename Fn>
class ListenerList final : public ListenerListBase {
 public:
  ListenerList() = default;
  ~ListenerList() { clear(); }

  // `scope` marks registrations that endScopedTo() ends together.
  Connection add(Fn fn, const void* scope = nullptr) {
    const uint64_t id = nextId();
    slots_.push_back({id, std::move(fn), nullptr, scope});
    Connection c = connect(id);
    slots_.back().connection = &c;
    return c;
  }

  // Ends every registration.
  void clear() {
    for (Slot& s : slots_) detach(s.connection);
    slots_.clear();
  }

  void endScopedTo(const void* scope) {
    std::erase_if(slots_, [&](Slot& s) {
      if (s.scope != scope) return false;
      detach(s.connection);
      return true;
    });
  }

  // Room for `n` registrations more than there is room for now, so that
  // making them later allocates nothing.
  void makeRoom(size_t n) { slots_.reserve(slots_.capacity() + n); }

  bool empty() const { return slots_.empty(); }
  size_t size() const { return slots_.size(); }
  uint64_t idAt(size_t i) const { return slots_[i].id; }

  // Calls the registration `id` if it still holds; false if it ended.
  template <typename... Args>
  bool call(uint64_t id, Args&&... args) {
    Slot* s = find(id);
    if (!s || !s->fn) return false;
    Fn running = std::move(s->fn);
    s->fn = nullptr;
    running(std::forward<Args>(args)...);
    if (Slot* back = find(id)) back->fn = std::move(running);
    return true;
  }

  // Calls every registration present now, in order; those it adds wait for
  // the next call, those it ends are skipped.
  template <typename... Args>
  void callEach(Args&... args) {
    if (slots_.empty()) return;
    const uint64_t last = slots_.back().id;
    for (uint64_t done = 0;;) {
      // Ids only grow, so the slots stay sorted by id.
      auto next = std::upper_bound(slots_.begin(), slots_.end(), done,
                                   [](uint64_t v, const Slot& s) { return v < s.id; });
      if (next == slots_.end() || next->id > last) return;
      done = next->id;
      call(done, args...);
    }
  }

  // Calls every registration present now once and ends them all first.
  template <typename... Args>
  void callOnce(Args&... args) {
    std::vector<Slot> due = std::move(slots_);
    slots_.clear();
    for (Slot& s : due) detach(s.connection);
    for (Slot& s : due) s.fn(args...);
  }

 private:
  struct Slot {
    uint64_t id;
    Fn fn;
    Connection* connection;
    const void* scope;
  };

  Slot* find(uint64_t id) {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                               [](const Slot& s, uint64_t v) { return s.id < v; });
    return it != slots_.end() && it->id == id ? &*it : nullptr;
  }

  void end(uint64_t id) override {
    if (Slot* s = find(id)) slots_.erase(slots_.begin() + (s - slots_.data()));
  }

  void rebind(uint64_t id, Connection* to) override {
    if (Slot* s = find(id)) s->connection = to;
  }

  std::vector<Slot> slots_;
};

}  // namespace engine
