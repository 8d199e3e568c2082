#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vellix::service {

// Worker threads taking tasks from one queue in submission order. With one thread the tasks run
// one at a time in that order (how a service keeps its commands in arrival order); with more they
// may run at the same time. Thread-safe. The destructor finishes the queued tasks, then joins.
class Executor {
 public:
  // As many threads as the machine has cores, and at least two.
  static unsigned default_threads() { return std::max(2u, std::thread::hardware_concurrency()); }

  explicit Executor(unsigned threads) {
    workers_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { run(); });
  }
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;
  ~Executor() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    ready_.notify_all();
    workers_.clear();  // joins
  }

  void submit(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
  }

  // Blocks until the queue is empty and no task is running, so every task submitted before this
  // call has run. Must not be called from one of the executor's own tasks.
  void drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
        ++running_;
      }
      task();
      task = nullptr;  // what the task holds goes before drain() returns
      {
        std::lock_guard lock(mutex_);
        --running_;
        if (tasks_.empty() && running_ == 0) idle_.notify_all();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  std::size_t running_ = 0;
  bool closing_ = false;
  std::vector<std::jthread> workers_;  // last: started after the queue exists, joined first
};

}  // namespace vellix::service
