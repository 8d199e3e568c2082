/*
 * Takes an exclusive flock on a file in the data folder and hands back an object whose open
 * descriptor is the lock. take() reports a failed system call as a state with a reason, and
 * destroying the object releases the lock by closing the descriptor. The file itself stays in the
 * folder.
 */
#include "instance/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace vellix::instance {

InstanceLock::InstanceLock(State state, int fd, std::string problem)
    : state_(state), fd_(fd), problem_(std::move(problem)) {}

// Leaves -1 in the other object, so its destructor closes nothing and the lock stays with this
// one.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : state_(other.state_),
      fd_(std::exchange(other.fd_, -1)),
      problem_(std::move(other.problem_)) {}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

InstanceLock InstanceLock::take(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return {State::kUnavailable, -1, folder.string() + ": " + error.message()};
  const auto file = folder / kLockFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return {State::kUnavailable, -1, file.string() + ": " + std::generic_category().message(errno)};
  // flock: the lock belongs to this open file, not to the whole process as an fcntl lock would.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may overwrite errno.
    const int why = errno;
    if (why == EINTR) continue;
    ::close(fd);
    if (why == EWOULDBLOCK) return {State::kHeldElsewhere, -1, {}};
    return {State::kUnavailable, -1, file.string() + ": " + std::generic_category().message(why)};
  }
  return {State::kOwned, fd, {}};
}

}  // namespace vellix::instance
