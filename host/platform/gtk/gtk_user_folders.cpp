#include <glib.h>

#include "platform/host_platform.hpp"

namespace vellix::platform {

std::optional<UserFolders> user_folders(const std::string& identifier) {
  // GLib follows XDG_DATA_HOME and XDG_CACHE_HOME, falling back to ~/.local/share and ~/.cache.
  const char* data = g_get_user_data_dir();
  const char* cache = g_get_user_cache_dir();
  if (!data || !*data || !cache || !*cache) return std::nullopt;
  return UserFolders{std::filesystem::path(data) / identifier,
                     std::filesystem::path(cache) / identifier};
}

}  // namespace vellix::platform
