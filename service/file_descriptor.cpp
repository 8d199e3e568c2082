/*
 * Closes POSIX descriptors and writes whole buffers to them, with close() and write_all()
 * reporting failures as std::system_error.
 */
#include "service/file_descriptor.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <system_error>

namespace vellix::service {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

void FileDescriptor::close() {
  const int fd = fd_;
  // Cleared before the call, so that if it throws, the destructor does not close a number already
  // reused elsewhere.
  fd_ = -1;
  if (::close(fd) != 0) throw std::system_error(errno, std::system_category());
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::system_category());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace vellix::service
