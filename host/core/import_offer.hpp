#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "core/file_scope.hpp"

namespace vellix::core {

// A collection file the user named outside the page (on the command line of this start or a
// later one) that waits for the page's Import dialog. Only the newest offer is kept. Thread-safe.
class ImportOffer {
 public:
  explicit ImportOffer(FileScope& scope) : scope_(scope) {}

  // `path` must be absolute. Naming a file is the user's choice of it, as a pick in the open
  // dialog is: it joins the scope, so that the page may read it. A path that cannot be resolved
  // (no such file) stays out, and the page's read of it fails as any unreadable file does.
  void offer(const std::filesystem::path& path);

  // The file offered last, once: a second take gives nothing until the next offer.
  std::optional<std::string> take();

 private:
  FileScope& scope_;
  std::mutex mutex_;
  std::optional<std::string> offered_;
};

}  // namespace vellix::core
