#pragma once

#include <filesystem>
#include <string_view>

namespace vellix::storage {

// Replaces the content of `file` with `bytes` so that a crash or a failed write at any moment
// leaves either the old content or the new one, never a mixture: the bytes go to a temporary
// file beside it, are flushed to the disk, and the temporary file is renamed over `file`.
// The folder must exist. A file that is replaced keeps its permission bits. Throws
// std::system_error; the old file is then untouched.
void replace_file_atomically(const std::filesystem::path& file, std::string_view bytes);

// Removes the temporary files that replacements of files in `folder` left behind when the
// process was killed between writing and renaming (regular files named as this module names
// them, nothing else). Failures are skipped: a leftover costs only its space.
void remove_leftover_temporaries(const std::filesystem::path& folder);

}  // namespace vellix::storage
