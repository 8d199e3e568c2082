/*
 * Converts between a store's file and its JSON object. Reading takes in the whole file, checks its
 * nesting, parses it and insists on an object; writing serialises first, then creates the folder
 * and replaces the file atomically. UnreadableStoreFile is kept for files whose bytes could not be
 * obtained, which SettingsStore then protects from saving; a missing file or bad content gives
 * CommandError.
 */
#include "storage/settings/store_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "service/args.hpp"
#include "service/json_depth.hpp"
#include "storage/settings/atomic_file.hpp"

namespace vellix::storage {

namespace {

std::string system_text(int error) {
  return std::generic_category().message(error);
}

// Closes the file on every way out.
class FileDescriptor {
 public:
  // Takes over the descriptor. A negative one from a failed open is accepted and never closed.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string read_whole_file(const std::filesystem::path& file) {
  // Not blocking: a FIFO in the file's place must not hold the store's commands.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    const int error = errno;
    // Nothing there (or no folder for it): there is nothing to keep.
    if (error == ENOENT || error == ENOTDIR) throw CommandError(system_text(error));
    throw UnreadableStoreFile(system_text(error));
  }
  // Checked on the open descriptor, not the path, so what is checked is what gets read. A
  // directory opens without error for reading and is turned away here.
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) throw UnreadableStoreFile(system_text(errno));
  if (S_ISDIR(status.st_mode)) throw UnreadableStoreFile(system_text(EISDIR));
  if (!S_ISREG(status.st_mode)) throw UnreadableStoreFile("not a regular file");

  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw UnreadableStoreFile(system_text(errno));
    }
    // Zero means end of file; shorter reads before that are normal, so just the bytes received are
    // appended. An empty file gives an empty string, which then fails to parse.
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

nlohmann::json read_store_file(const std::filesystem::path& file) {
  const std::string text = read_whole_file(file);
  // Done on the raw text, so a document nested too deeply is refused before a tree is built from
  // it.
  if (service::nests_deeper_than(text, service::kMaxJsonDepth))
    throw CommandError("Failed to deserialize store. " + std::string(service::kTooDeepDescription));
  nlohmann::json entries;
  try {
    entries = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw CommandError("Failed to deserialize store. " + std::string(error.what()));
  }
  if (!entries.is_object())
    throw CommandError("Failed to deserialize store. " +
                       service::describe_mismatch(entries, "a map"));
  return entries;
}

void write_store_file(const std::filesystem::path& file, const nlohmann::json& entries) {
  std::string text;
  try {
    // Throws on strings that are not valid UTF-8, before anything on disk is touched.
    text = entries.dump();
  } catch (const nlohmann::json::exception& error) {
    throw CommandError("Failed to serialize store. " + std::string(error.what()));
  }
  std::error_code error;
  // Needed because the replacement expects the folder to exist; one that is already there is no
  // error.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw CommandError(error.message());
  try {
    replace_file_atomically(file, text);
  } catch (const std::system_error& failure) {
    throw CommandError(failure.code().message());
  }
}

}  // namespace vellix::storage
