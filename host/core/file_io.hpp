#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vellix::core {

// The largest file a read answers: the whole file is held in memory and goes to the page in one
// answer. A collection file takes about 170 bytes per note besides its text: 100,000 notes of a
// kilobyte each make about 120 MB.
inline constexpr std::size_t kMaxReadBytes = std::size_t{128} << 20;

// Whole-file reading and writing for the file commands. `resolved` is the path to open (links
// already resolved by the scope; a link in its last component is refused rather than followed);
// `shown` is the path as the page named it, used in error texts. Errors are thrown as
// std::runtime_error with the texts the page receives: "path: <shown>: <why>" when the file
// cannot be opened, created or is refused, the system's error text when reading or writing fails.
//
// Neither can block on a FIFO: reads take only regular files of at most `max_bytes`, writes
// refuse FIFOs and sockets.
std::string read_whole_file(const std::filesystem::path& resolved, const std::string& shown,
                            std::size_t max_bytes = kMaxReadBytes);

// Creates the file or truncates an existing one, then writes every byte.
void write_whole_file(const std::filesystem::path& resolved, const std::string& shown,
                      std::string_view bytes);

}  // namespace vellix::core
