#include "storage/settings/atomic_file.hpp"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "service/file_descriptor.hpp"

namespace vellix::storage {

namespace {

[[noreturn]] void fail(int error) {
  throw std::system_error(error, std::generic_category());
}

// Temporary files are named "<file>.<8 hex digits>.tmp".
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kTemporaryDigits = 8;

bool is_temporary_name(std::string_view name) {
  if (!name.ends_with(kTemporaryEnd)) return false;
  name.remove_suffix(kTemporaryEnd.size());
  if (name.size() < kTemporaryDigits + 2) return false;  // at least one character before the dot
  const auto digits = name.substr(name.size() - kTemporaryDigits);
  return name[name.size() - kTemporaryDigits - 1] == '.' &&
         digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Creates a new file with a name of its own beside `file`; the mode follows the umask, as a
// plain create would.
service::FileDescriptor create_temporary(const std::filesystem::path& file,
                                         std::filesystem::path& name) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x%s", static_cast<unsigned>(random()),
                  kTemporaryEnd.data());
    name = file;
    name += suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return service::FileDescriptor(fd);
    if (errno != EEXIST) fail(errno);
  }
  fail(EEXIST);
}

void sync_folder(const std::filesystem::path& folder) {
  // Makes the rename itself durable. The new content is already in place, so a folder that
  // cannot be synced (some file systems refuse) does not make the save a failure.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The permission bits of the file being replaced go to its replacement: a user who made the
// file private keeps it private.
void take_mode_of(const std::filesystem::path& file, int fd) {
  struct stat existing {};
  if (::stat(file.c_str(), &existing) != 0) return;  // a new file: the umask decides
  if (::fchmod(fd, existing.st_mode & 07777) != 0) fail(errno);
}

}  // namespace

void replace_file_atomically(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path temporary;
  service::FileDescriptor out = create_temporary(file, temporary);
  try {
    take_mode_of(file, out.get());
    service::write_all(out.get(), bytes);
    if (::fsync(out.get()) != 0) fail(errno);
    out.close();
    if (::rename(temporary.c_str(), file.c_str()) != 0) fail(errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  const auto folder = file.parent_path();
  sync_folder(folder.empty() ? std::filesystem::path(".") : folder);
}

void remove_leftover_temporaries(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (!is_temporary_name(it->path().filename().native())) continue;
    std::error_code ignored;
    if (it->symlink_status(ignored).type() == std::filesystem::file_type::regular)
      std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace vellix::storage
