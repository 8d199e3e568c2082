#include "core/file_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace vellix::core {

namespace {

std::string system_text(int error) {
  return std::system_category().message(error);
}

[[noreturn]] void fail_open(const std::string& shown, int error) {
  throw std::runtime_error("path: " + shown + ": " + system_text(error));
}

// Closes on every path out; a failed close after writing is reported by write_whole_file.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }
  int release_and_close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace

std::string read_whole_file(const std::filesystem::path& resolved, const std::string& shown) {
  FileDescriptor fd(::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) fail_open(shown, errno);

  std::string content;
  std::array<char, std::size_t{64} * 1024> buffer{};
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      // A folder opens but cannot be read; name the path as for any unreadable file.
      fail_open(shown, errno);
    }
    if (got == 0) break;
    content.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return content;
}

void write_whole_file(const std::filesystem::path& resolved, const std::string& shown,
                      std::string_view bytes) {
  FileDescriptor fd(
      ::open(resolved.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (fd.get() < 0) fail_open(shown, errno);

  while (!bytes.empty()) {
    const ssize_t put = ::write(fd.get(), bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(system_text(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  // Some file systems report a failed write only at close; that must not pass as success.
  if (fd.release_and_close() != 0) throw std::runtime_error(system_text(errno));
}

}  // namespace vellix::core
