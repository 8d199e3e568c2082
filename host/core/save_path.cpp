#include "core/save_path.hpp"

#include <filesystem>
#include <string_view>

namespace vellix::core {

namespace {

// Letters, digits and a few marks: nothing that names a folder, a pattern or the parent.
bool plain_extension(std::string_view extension) {
  if (extension.empty() || extension.size() > 32) return false;
  for (const unsigned char c : extension) {
    const bool letter_or_digit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter_or_digit && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace

std::string with_type_extension(const std::string& picked,
                                const std::vector<platform::FileFilter>& filters,
                                std::optional<std::size_t> chosen) {
  const std::size_t index = chosen.value_or(0);
  if (index >= filters.size() || filters[index].extensions.empty()) return picked;
  const std::string& extension = filters[index].extensions.front();
  if (!plain_extension(extension)) return picked;

  const std::filesystem::path name = std::filesystem::path(picked).filename();
  if (name.empty()) return picked;  // a folder, not a file name
  const std::string typed = name.extension().string();
  if (typed.size() > 1) return picked;
  // "backup." ends with the dot already.
  return picked + (typed == "." ? "" : ".") + extension;
}

}  // namespace vellix::core
