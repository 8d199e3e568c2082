#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace vellix::storage {

// The JSON object a store file holds. Throws CommandError with the system's text for an I/O
// failure, or "Failed to deserialize store. " + why for text that is not a JSON object.
nlohmann::json read_store_file(const std::filesystem::path& file);

// Writes `entries` as compact JSON, creating missing folders and replacing the file
// atomically. Throws CommandError with the system's text (or "Failed to serialize store. ").
void write_store_file(const std::filesystem::path& file, const nlohmann::json& entries);

}  // namespace vellix::storage
