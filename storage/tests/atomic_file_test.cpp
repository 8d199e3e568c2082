/*
 * Checks that replacing a file gives either the complete new content or the untouched old one,
 * with no temporary file left over. Each test works in its own temporary folder and counts that
 * folder's entries afterwards, which reveals leftovers whatever their names.
 */
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "storage/settings/atomic_file.hpp"
#include "storage/tests/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"

namespace vellix::storage {
namespace {

using test_support::read_bytes;
using test_support::TempDir;
using test_support::write_bytes;
using testing::FileSizeLimit;

std::size_t entries_in(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(AtomicFile, CreatesAndReplacesTheWholeFile) {
  TempDir dir;
  const auto file = dir / "data.json";
  replace_file_atomically(file, "a much longer first content");
  EXPECT_EQ(read_bytes(file), "a much longer first content");
  // Shorter than the first content, so overwriting in place without truncating would leave a
  // visible tail.
  replace_file_atomically(file, "short");
  EXPECT_EQ(read_bytes(file), "short");
  EXPECT_EQ(entries_in(dir.path()), 1u) << "no temporary file is left behind";
}

TEST(AtomicFile, AWriteCutOffHalfwayLeavesTheOldFileWhole) {
  TempDir dir;
  const auto file = dir / "data.json";
  write_bytes(file, "{\"old\":1}");
  try {
    // The 100 bytes below exceed this limit of 16, so the write must fail. The limit's scope ends
    // with the try block, before the old content is checked.
    const FileSizeLimit limit(16);
    replace_file_atomically(file, std::string(100, 'x'));
    ADD_FAILURE() << "the write should have failed";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::file_too_large);
  }
  EXPECT_EQ(read_bytes(file), "{\"old\":1}");
  EXPECT_EQ(entries_in(dir.path()), 1u) << "the temporary file is removed";
}

TEST(AtomicFile, MissingFolderIsReportedAndNothingIsCreated) {
  TempDir dir;
  try {
    replace_file_atomically(dir / "missing" / "data.json", "x");
    ADD_FAILURE() << "the write should have failed";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
  }
  // Zero entries means that neither the missing folder nor a temporary file was created.
  EXPECT_EQ(entries_in(dir.path()), 0u);
}

}  // namespace
}  // namespace vellix::storage
