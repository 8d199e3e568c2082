// Loads arbitrary bytes as a settings file. A file that loads must save and load back to the
// same entries; any other file must be refused with a CommandError, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/command_error.hpp"
#include "storage/settings/store_file.hpp"

namespace {

std::filesystem::path scratch_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vellix-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = scratch_folder();
  const auto input = folder / ".settings.dat";
  const auto copy = folder / "copy" / ".settings.dat";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  nlohmann::json entries;
  try {
    entries = vellix::storage::read_store_file(input);
  } catch (const vellix::storage::CommandError&) {
    return 0;
  }
  if (!entries.is_object()) std::abort();
  vellix::storage::write_store_file(copy, entries);
  if (vellix::storage::read_store_file(copy) != entries) {
    std::fprintf(stderr, "entries changed on the way through the file\n");
    std::abort();
  }
  return 0;
}
