/*
 * Maps the part of a connection string after its first colon to a file under the application
 * directory; the part before it is not checked.
 */
#include "storage/sql/connection_string.hpp"

#include "storage/app_relative_path.hpp"
#include "storage/command_error.hpp"

namespace vellix::storage {

std::filesystem::path database_file(const std::filesystem::path& app_dir,
                                    std::string_view connection_string) {
  const auto colon = connection_string.find(':');
  if (colon == std::string_view::npos)
    throw CommandError("Couldn't parse the connection string for DB!");
  // Later colons stay in the name: "a:b:c" gives "b:c".
  auto file = app_relative_path(app_dir, connection_string.substr(colon + 1));
  if (!file) throw CommandError("Problem creating fully qualified path to Database file!");
  return *file;
}

}  // namespace vellix::storage
