#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vellix::storage::testing {

// While alive, the calling thread and the threads it starts obey file permissions even when run
// as root: the capabilities that override them leave the effective set. A process without them
// obeys anyway. Whether a file is unreadable must still be checked: some systems refuse capset.
class FilePermissionsObeyed {
 public:
  FilePermissionsObeyed() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  FilePermissionsObeyed(const FilePermissionsObeyed&) = delete;
  FilePermissionsObeyed& operator=(const FilePermissionsObeyed&) = delete;
  ~FilePermissionsObeyed() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

}  // namespace vellix::storage::testing
