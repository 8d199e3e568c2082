#include "storage/sql/fair_permits.hpp"

namespace vellix::storage {

FairPermits::Result FairPermits::acquire(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  if (closed_) return Result::Closed;
  if (waiters_.empty() && available_ > 0) {
    --available_;
    return Result::Granted;
  }
  Waiter self;
  const auto place = waiters_.insert(waiters_.end(), &self);
  self.wake.wait_until(lock, deadline, [&] { return self.granted || closed_; });
  // A permit handed over is kept even if the deadline or close() came at the same moment;
  // the caller finds out about a close on its next step.
  if (self.granted) return Result::Granted;
  waiters_.erase(place);
  return closed_ ? Result::Closed : Result::TimedOut;
}

void FairPermits::release() {
  std::lock_guard lock(mutex_);
  if (waiters_.empty()) {
    ++available_;
    return;
  }
  Waiter* first = waiters_.front();
  waiters_.pop_front();
  first->granted = true;
  first->wake.notify_one();
}

void FairPermits::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (Waiter* waiter : waiters_) waiter->wake.notify_one();
}

std::size_t FairPermits::waiting() const {
  std::lock_guard lock(mutex_);
  return waiters_.size();
}

}  // namespace vellix::storage
