#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "storage/command_error.hpp"

namespace vellix::storage {

// A store file that is there but cannot be read (permissions, an I/O error, not a regular file).
// Unlike a missing or damaged one it may hold settings, so it must not be written over.
class UnreadableStoreFile : public CommandError {
 public:
  using CommandError::CommandError;
};

// The JSON object a store file holds. Throws CommandError with the system's text when the file
// is missing, UnreadableStoreFile with the system's text (or "not a regular file") when it is
// there but cannot be read, or CommandError "Failed to deserialize store. " + why for text that
// is not a JSON object.
nlohmann::json read_store_file(const std::filesystem::path& file);

// Writes `entries` as compact JSON, creating missing folders and replacing the file
// atomically. Throws CommandError with the system's text (or "Failed to serialize store. ").
void write_store_file(const std::filesystem::path& file, const nlohmann::json& entries);

}  // namespace vellix::storage
