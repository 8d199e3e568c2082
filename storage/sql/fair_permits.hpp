#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>

namespace vellix::storage {

// A counting semaphore that serves its waiters strictly in the order they started waiting,
// so a steady stream of requests cannot starve an early one.
//
// Thread-safe.
class FairPermits {
 public:
  enum class Result { Granted, TimedOut, Closed };

  explicit FairPermits(std::size_t count) : available_(count) {}

  // Waits until a permit is free and this caller is first in line, the deadline passes or
  // the permits are closed.
  Result acquire(std::chrono::steady_clock::time_point deadline);
  // Returns a permit; the longest waiter, if any, gets it at once.
  void release();
  // Every current and later acquire() answers Closed.
  void close();

  std::size_t waiting() const;

 private:
  struct Waiter {
    std::condition_variable wake;
    bool granted = false;
  };

  mutable std::mutex mutex_;
  std::size_t available_;
  std::list<Waiter*> waiters_;  // in arrival order
  bool closed_ = false;
};

}  // namespace vellix::storage
