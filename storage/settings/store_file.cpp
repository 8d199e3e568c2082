#include "storage/settings/store_file.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "bridge/args.hpp"
#include "bridge/json_depth.hpp"
#include "storage/command_error.hpp"
#include "storage/settings/atomic_file.hpp"

namespace vellix::storage {

namespace {

[[noreturn]] void system_failure(int error) {
  throw CommandError(std::generic_category().message(error));
}

std::string read_whole_file(const std::filesystem::path& file) {
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(file.c_str(), "rb"),
                                                              &std::fclose);
  if (!in) system_failure(errno);
  std::string text;
  char buffer[8192];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, in.get());
    text.append(buffer, got);
    if (got < sizeof buffer) break;
  }
  if (std::ferror(in.get())) system_failure(errno != 0 ? errno : EIO);
  return text;
}

}  // namespace

nlohmann::json read_store_file(const std::filesystem::path& file) {
  const std::string text = read_whole_file(file);
  if (bridge::nests_deeper_than(text, bridge::kMaxJsonDepth))
    throw CommandError("Failed to deserialize store. " + std::string(bridge::kTooDeepDescription));
  nlohmann::json entries;
  try {
    entries = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw CommandError("Failed to deserialize store. " + std::string(error.what()));
  }
  if (!entries.is_object())
    throw CommandError("Failed to deserialize store. " +
                       bridge::describe_mismatch(entries, "a map"));
  return entries;
}

void write_store_file(const std::filesystem::path& file, const nlohmann::json& entries) {
  std::string text;
  try {
    text = entries.dump();
  } catch (const nlohmann::json::exception& error) {
    throw CommandError("Failed to serialize store. " + std::string(error.what()));
  }
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw CommandError(error.message());
  try {
    replace_file_atomically(file, text);
  } catch (const std::system_error& failure) {
    throw CommandError(failure.code().message());
  }
}

}  // namespace vellix::storage
