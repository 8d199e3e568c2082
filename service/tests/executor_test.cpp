/*
 * Checks the order, the concurrency and the two ways of waiting of Executor. The tasks write to
 * locals of the test through references, so each test waits, by drain() or by the destructor at
 * the end of a scope, before it reads the results or lets those locals go.
 */
#include "service/executor.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vellix::service {
namespace {

TEST(Executor, OneThreadRunsTasksOneAtATimeInSubmissionOrder) {
  // The vector has no lock: it relies on a single worker doing the pushes and on the executor
  // being destroyed before the test reads it.
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  {
    Executor serial(1);
    for (int i = 0; i < 200; ++i) {
      serial.submit([&, i] {
        // fetch_add gives the count before the increment, so a value other than 0 means another
        // task is between its increment and its decrement.
        if (running.fetch_add(1) != 0) overlapped = true;
        order.push_back(i);
        running.fetch_sub(1);
      });
    }
  }  // the destructor finishes the queue
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_FALSE(overlapped);
}

TEST(Executor, SeveralThreadsRunTasksAtTheSameTime) {
  Executor pool(2);
  std::promise<void> first_started;
  std::promise<void> second_started;
  auto first = first_started.get_future();
  auto second = second_started.get_future();
  // Each task waits for the other to start: with one thread at a time this would never finish.
  pool.submit([&] {
    first_started.set_value();
    second.wait();
  });
  pool.submit([&] {
    second_started.set_value();
    first.wait();
  });
  // The promises and futures are declared after the pool and so are destroyed before it; without
  // this wait a task could still be using them.
  pool.drain();
  SUCCEED();
}

TEST(Executor, DrainWaitsForEveryTaskSubmittedBefore) {
  for (const unsigned threads : {1u, 3u}) {
    Executor executor(threads);
    std::atomic<int> done{0};
    for (int i = 0; i < 20; ++i) {
      executor.submit([&] {
        // The pause keeps work unfinished when drain() is called. With three threads the last
        // tasks can still be running after the queue is empty, so waiting for an empty queue alone
        // would give less than 20.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++done;
      });
    }
    executor.drain();
    EXPECT_EQ(done.load(), 20) << threads << " threads";
  }
}

TEST(Executor, TheDestructorFinishesQueuedTasks) {
  std::atomic<int> done{0};
  {
    Executor executor(2);
    for (int i = 0; i < 50; ++i) executor.submit([&] { ++done; });
  }
  EXPECT_EQ(done.load(), 50);
}

}  // namespace
}  // namespace vellix::service
