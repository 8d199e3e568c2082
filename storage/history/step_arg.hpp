#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "storage/history/step.hpp"

namespace vellix::storage {

inline constexpr std::size_t kStepTextMaxCharacters = 200;

// Decodes the optional `step` argument of execute, select and batch: a map of exactly a string
// `id` and a string `label`, each of 1 to 200 characters. Absent or null: no step. Throws
// service::ArgumentError saying what is wrong ("invalid args `step` for command `execute`:
// step.label: must not be empty"), so a command with a bad step runs nothing.
std::optional<Step> optional_step_arg(const nlohmann::json& message, std::string_view command);

}  // namespace vellix::storage
