/*
 * Exercises a permit counter with real threads: grants in arrival order, giving up at a deadline,
 * and refusal after closing. A test takes the sole permit or starts with none, so that another
 * thread's acquire() must block, then spins on waiting() until that thread is queued before it
 * releases or closes.
 */
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "storage/sql/fair_permits.hpp"

namespace vellix::storage {
namespace {

using Clock = std::chrono::steady_clock;

auto far_future() {
  return Clock::now() + std::chrono::hours(1);
}

TEST(FairPermits, ServesWaitersInArrivalOrder) {
  FairPermits permits(1);
  ASSERT_EQ(permits.acquire(far_future()), FairPermits::Result::Granted);

  std::mutex mutex;
  std::vector<int> served;
  // Declared after the mutex and the vector, so an early return joins the threads before those are
  // destroyed.
  std::vector<std::jthread> waiters;
  for (int id = 0; id < 5; ++id) {
    waiters.emplace_back([&, id] {
      if (permits.acquire(far_future()) != FairPermits::Result::Granted) return;
      {
        // Recorded before release(), so the ids are stored in the order of the grants.
        std::lock_guard lock(mutex);
        served.push_back(id);
      }
      permits.release();
    });
    // Each waiter is queued before the next one starts.
    while (permits.waiting() != static_cast<std::size_t>(id) + 1) std::this_thread::yield();
  }
  permits.release();
  waiters.clear();  // joins
  EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(FairPermits, AFreePermitDoesNotJumpTheQueue) {
  FairPermits permits(1);
  ASSERT_EQ(permits.acquire(far_future()), FairPermits::Result::Granted);
  std::jthread waiter(
      [&] { EXPECT_EQ(permits.acquire(far_future()), FairPermits::Result::Granted); });
  while (permits.waiting() != 1) std::this_thread::yield();
  permits.release();  // goes to the waiter, not back to the free count
  // The waiter does not give its permit back, so this call times out whether or not that thread
  // has woken yet.
  EXPECT_EQ(permits.acquire(Clock::now()), FairPermits::Result::TimedOut);
}

TEST(FairPermits, GivesUpAtTheDeadline) {
  FairPermits permits(0);
  EXPECT_EQ(permits.acquire(Clock::now() + std::chrono::milliseconds(5)),
            FairPermits::Result::TimedOut);
  EXPECT_EQ(permits.waiting(), 0u);
}

TEST(FairPermits, CloseWakesWaitersAndRefusesLaterRequests) {
  FairPermits permits(0);
  FairPermits::Result seen = FairPermits::Result::Granted;
  std::jthread waiter([&] { seen = permits.acquire(far_future()); });
  while (permits.waiting() != 1) std::this_thread::yield();
  permits.close();
  // The thread writes seen, so it is read after the join.
  waiter.join();
  EXPECT_EQ(seen, FairPermits::Result::Closed);
  permits.release();
  EXPECT_EQ(permits.acquire(far_future()), FairPermits::Result::Closed);
}

}  // namespace
}  // namespace vellix::storage
