#pragma once

#include <filesystem>
#include <string>

namespace vellix::instance {

// Whether this process is the one program running on a data folder: an exclusive lock on a file
// in the folder, held as long as this object lives. The system drops it when the process ends,
// however it ends, so a crash leaves nothing stale behind.
class InstanceLock {
 public:
  enum class State {
    kOwned,          // this process is the one
    kHeldElsewhere,  // another process holds it
    kUnavailable,    // no lock could be made (see problem()); nothing is known
  };

  // Creates the folder when it is missing. Never blocks.
  static InstanceLock take(const std::filesystem::path& folder);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&&) = delete;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  State state() const { return state_; }
  const std::string& problem() const { return problem_; }

 private:
  InstanceLock(State state, int fd, std::string problem);

  State state_;
  int fd_;
  std::string problem_;
};

// The lock file's name in the data folder.
inline constexpr const char* kLockFileName = ".instance.lock";

}  // namespace vellix::instance
