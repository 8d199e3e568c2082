#include "core/import_offer.hpp"

#include <utility>

namespace vellix::core {

void ImportOffer::offer(const std::filesystem::path& path) {
  try {
    scope_.allow_file(path);
  } catch (const std::filesystem::filesystem_error&) {
    // Not there or not reachable: the page's read is refused and says the file cannot be read.
  }
  std::lock_guard lock(mutex_);
  offered_ = path.string();
}

std::optional<std::string> ImportOffer::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(offered_, std::nullopt);
}

}  // namespace vellix::core
