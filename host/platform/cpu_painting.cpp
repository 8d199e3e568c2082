/*
 * Answers true unless the folder holds an entry whose name starts with "renderD"; a folder that is
 * missing or cannot be listed counts as having none.
 */
#include "platform/cpu_painting.hpp"

#include <string_view>
#include <system_error>

namespace vellix::platform {

bool paints_on_cpu(const std::filesystem::path& dri_dir) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(dri_dir, error), end; !error && entry != end;
       entry.increment(error)) {
    if (std::string_view(entry->path().filename().native()).starts_with("renderD")) return false;
  }
  return true;
}

}  // namespace vellix::platform
