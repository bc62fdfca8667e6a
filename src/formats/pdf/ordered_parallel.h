// Independent work spread over a few threads, its results handed over in order on the caller's
// thread: for example cells prepared in parallel and written one after another.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace kelm {

// Calls make(i) for every i in [0, count) on `workers` threads and consume(i, result) for each
// in order of i on the calling thread. A `make` that also takes the worker's number (0 to
// workers - 1) is given it, so each thread can keep scratch state of its own. At most `window` results wait at once, which bounds the
// memory. The first exception, from make or consume, stops the work and is rethrown here once
// every thread has finished. Threads the system refuses are done without; with none, everything is
// made on the calling thread.
template <class Make, class Consume>
void orderedParallel(std::size_t count, unsigned workers, std::size_t window, Make&& make,
                     Consume&& consume) {
  constexpr bool kTakesWorker = std::is_invocable_v<Make&, std::size_t, unsigned>;
  const auto call = [&make](std::size_t i, unsigned worker) {
    if constexpr (kTakesWorker) {
      return make(i, worker);
    } else {
      (void)worker;
      return make(i);
    }
  };
  using Result = decltype(call(std::size_t{0}, 0u));
  window = std::max<std::size_t>(window, 1);
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
    bool ready = false;
  };
  std::vector<Slot> slots(window);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;      // the next index a worker takes
  std::size_t consumed = 0;  // results handed over so far
  bool stop = false;

  const auto work = [&](unsigned worker) {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= count || next < consumed + window; });
      if (stop || next >= count) return;
      const std::size_t i = next++;
      lock.unlock();
      std::optional<Result> result;
      std::exception_ptr error;
      try {
        result.emplace(call(i, worker));
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      Slot& slot = slots[i % window];
      slot.result = std::move(result);
      slot.error = error;
      slot.ready = true;
      changed.notify_all();
    }
  };

  std::exception_ptr failure;
  {
    std::vector<std::jthread> threads;
    // Room first: a vector that failed to grow with threads running would leave them waiting.
    threads.reserve(std::max(workers, 1u));
    for (unsigned t = 0; t < std::max(workers, 1u); ++t) {
      try {
        threads.emplace_back(work, t);
      } catch (const std::system_error&) {
        break;  // the system gives no more threads (no memory for a stack): fewer do the work
      }
    }
    if (threads.empty()) {
      // Not one thread: the work is done here, in order.
      for (std::size_t i = 0; i < count; ++i) consume(i, call(i, 0u));
      return;
    }
    try {
      for (std::size_t i = 0; i < count; ++i) {
        std::optional<Result> result;
        {
          std::unique_lock lock(mutex);
          Slot& slot = slots[i % window];
          changed.wait(lock, [&] { return slot.ready; });
          if (slot.error) std::rethrow_exception(slot.error);
          result = std::move(slot.result);
          slot = Slot{};
          ++consumed;
          changed.notify_all();
        }
        consume(i, std::move(*result));
      }
    } catch (...) {
      failure = std::current_exception();
      std::lock_guard lock(mutex);
      stop = true;
      changed.notify_all();
    }
  }  // the threads are joined here
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kelm
