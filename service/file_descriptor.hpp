#pragma once

#include <string_view>

namespace vellix::service {

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  ~FileDescriptor();

  [[nodiscard]] int get() const noexcept { return fd_; }

  // Closes now. Some file systems report a failed write only here, so a writer must close this
  // way: throws std::system_error when the close fails.
  void close();

 private:
  int fd_;
};

// Writes every byte of `bytes` to `fd`, going on after interruptions and partial writes. Throws
// std::system_error (its text is the system's text for the error).
void write_all(int fd, std::string_view bytes);

}  // namespace vellix::service
