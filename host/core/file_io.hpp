#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vellix::core {

// Whole-file reading and writing for the file commands. `resolved` is the path to open (links
// already resolved by the scope; a link in its last component is refused rather than followed);
// `shown` is the path as the page named it, used in error texts. Errors are thrown as
// std::runtime_error with the texts the page receives: "path: <shown>: <system error>" when the
// file cannot be opened or created, the system's error text when reading or writing fails.
std::string read_whole_file(const std::filesystem::path& resolved, const std::string& shown);

// Creates the file or truncates an existing one, then writes every byte.
void write_whole_file(const std::filesystem::path& resolved, const std::string& shown,
                      std::string_view bytes);

}  // namespace vellix::core
