#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace vellix::core {

// The files and folders the file commands may touch: empty at start, grown by the user's picks
// in the open and save dialogs, gone with the process. Entries and checked paths are compared
// with every symbolic link resolved, so a link inside a picked folder that points elsewhere does
// not open a way out. Thread-safe.
class FileScope {
 public:
  // Allows exactly this file. Throws std::filesystem::filesystem_error when the path cannot be
  // resolved.
  void allow_file(const std::filesystem::path& file);

  // Allows this folder and what lies in it: everything below it when `recursive`, otherwise its
  // direct entries only. Throws as allow_file.
  void allow_folder(const std::filesystem::path& folder, bool recursive);

  // The requested path with links resolved when the scope allows it, otherwise std::nullopt
  // (also when it cannot be resolved). Relative paths are taken from the current folder.
  std::optional<std::filesystem::path> resolve(const std::filesystem::path& requested) const;

  bool allows(const std::filesystem::path& requested) const {
    return resolve(requested).has_value();
  }

 private:
  enum class Reach { exact, direct_entries, whole_tree };
  struct Entry {
    std::filesystem::path path;  // resolved
    Reach reach;
  };

  bool covers(const Entry& entry, const std::filesystem::path& resolved) const;

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace vellix::core
