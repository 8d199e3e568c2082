#pragma once

#include <filesystem>
#include <string_view>

namespace vellix::storage {

// The database file a connection string names: the text after its first ":" joined onto the
// application directory ("sqlite:notes.db" -> <app dir>/notes.db).
// Throws CommandError with the page's text when the string has no ":" or names a file outside
// the application directory.
std::filesystem::path database_file(const std::filesystem::path& app_dir,
                                    std::string_view connection_string);

}  // namespace vellix::storage
