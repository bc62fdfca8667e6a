// A small reactive container: a source value, derived values declared with what they read,
// computed lazily on first read and kept until an input changes, and observers notified after
// every change. Values are shared immutable snapshots: a replaced value stays valid for whoever
// still holds it. Single-threaded by design (everything runs on the interface thread).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kelm::reactive {

// Unsubscribes on destruction.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (cancel_) std::exchange(cancel_, {})();
  }

 private:
  std::function<void()> cancel_;
};

// A value in the graph: knows who reads it and who observes it.
class Node {
 public:
  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node() = default;

  // Calls `observer` after every change of this value (or of anything it reads).
  [[nodiscard]] Subscription observe(std::function<void()> observer) {
    const std::uint64_t id = nextObserverId_++;
    observers_.push_back({id, std::move(observer)});
    return Subscription(
        [this, id] { std::erase_if(observers_, [id](const Observer& o) { return o.id == id; }); });
  }

  // How many times this value has been (re)computed or set; for diagnostics and tests.
  std::uint64_t generation() const { return generation_; }

 protected:
  template <class U>
  friend class Derived;

  void addDependent(Node* dependent) { dependents_.push_back(dependent); }

  // Marks everything downstream stale first, then notifies, so every observer reads fresh values.
  void changed() {
    std::vector<Node*> affected{this};
    for (std::size_t i = 0; i < affected.size(); ++i) {
      for (Node* d : affected[i]->dependents_) {
        if (std::find(affected.begin(), affected.end(), d) == affected.end()) {
          d->invalidate();
          affected.push_back(d);
        }
      }
    }
    for (Node* node : affected)
      node->notify();
  }

  virtual void invalidate() {}
  mutable std::uint64_t generation_ = 0;

 private:
  struct Observer {
    std::uint64_t id;
    std::function<void()> callback;
  };

  void notify() {
    // Copy: an observer may subscribe or unsubscribe while being notified.
    const auto observers = observers_;
    for (const Observer& o : observers)
      o.callback();
  }

  std::vector<Node*> dependents_;
  std::vector<Observer> observers_;
  std::uint64_t nextObserverId_ = 0;
};

template <class T>
using Snapshot = std::shared_ptr<const T>;

// The one settable value the graph starts from.
template <class T>
class Source : public Node {
 public:
  explicit Source(T initial) : value_(std::make_shared<const T>(std::move(initial))) {}

  Snapshot<T> get() const { return value_; }
  const T& value() const { return *value_; }

  // Every set is a change: there is no comparison with the previous value.
  void set(T next) {
    value_ = std::make_shared<const T>(std::move(next));
    ++generation_;
    changed();
  }

 private:
  Snapshot<T> value_;
};

// A pure function of the nodes it declares; recomputed on the first read after they change.
template <class T>
class Derived : public Node {
 public:
  template <class... Inputs>
  Derived(std::function<T()> compute, Inputs&... inputs) : compute_(std::move(compute)) {
    (inputs.addDependent(this), ...);
  }

  Snapshot<T> get() const {
    if (!cached_) {
      cached_ = std::make_shared<const T>(compute_());
      ++generation_;
    }
    return cached_;
  }
  const T& value() const { return *get(); }

 private:
  void invalidate() override { cached_.reset(); }

  std::function<T()> compute_;
  mutable Snapshot<T> cached_;
};

}  // namespace kelm::reactive
