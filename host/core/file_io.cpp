#include "core/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "service/file_descriptor.hpp"

namespace vellix::core {

namespace {

std::string system_text(int error) {
  return std::system_category().message(error);
}

[[noreturn]] void refuse(const std::string& shown, const std::string& why) {
  throw std::runtime_error("path: " + shown + ": " + why);
}

[[noreturn]] void fail_open(const std::string& shown, int error) {
  refuse(shown, system_text(error));
}

std::string size_text(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

[[noreturn]] void refuse_too_large(const std::string& shown, std::size_t max_bytes) {
  refuse(shown, "the file is larger than " + size_text(max_bytes) + ", the most a read takes");
}

struct stat status_of(int fd, const std::string& shown) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) fail_open(shown, errno);
  return status;
}

}  // namespace

std::string read_whole_file(const std::filesystem::path& resolved, const std::string& shown,
                            std::size_t max_bytes) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer, possibly for good.
  service::FileDescriptor fd(
      ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (fd.get() < 0) fail_open(shown, errno);
  const auto status = status_of(fd.get(), shown);
  // A folder opens but cannot be read; name the path as for any unreadable file.
  if (S_ISDIR(status.st_mode)) fail_open(shown, EISDIR);
  if (!S_ISREG(status.st_mode)) refuse(shown, "not a regular file");
  if (static_cast<std::uintmax_t>(status.st_size) > max_bytes) refuse_too_large(shown, max_bytes);

  std::string content;
  content.reserve(static_cast<std::size_t>(status.st_size));
  std::array<char, std::size_t{64} * 1024> buffer{};
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      fail_open(shown, errno);
    }
    if (got == 0) break;
    // The file may have grown since it was measured.
    if (content.size() + static_cast<std::size_t>(got) > max_bytes)
      refuse_too_large(shown, max_bytes);
    content.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return content;
}

void write_whole_file(const std::filesystem::path& resolved, const std::string& shown,
                      std::string_view bytes) {
  // A pipe or socket takes bytes only as fast as the other end reads them, if ever.
  const auto refuse_pipes = [&shown](const struct stat& status) {
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) refuse(shown, "not a regular file");
  };
  if (struct stat before{}; ::lstat(resolved.c_str(), &before) == 0) refuse_pipes(before);
  // Without O_NONBLOCK, opening a FIFO put there meanwhile would wait for a reader.
  service::FileDescriptor fd(::open(
      resolved.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
  if (fd.get() < 0) fail_open(shown, errno);
  refuse_pipes(status_of(fd.get(), shown));

  service::write_all(fd.get(), bytes);
  // Some file systems report a failed write only at close; that must not pass as success.
  fd.close();
}

}  // namespace vellix::core
