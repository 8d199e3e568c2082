/*
 * Decodes a command's `step` argument into a Step or refuses it with an exception. Checks run from
 * the outside in: presence, being a map, unknown keys, then each member through text_member.
 */
#include "storage/history/step_arg.hpp"

#include <algorithm>
#include <string>

#include "service/args.hpp"

namespace vellix::storage {

namespace {

[[noreturn]] void refuse(std::string_view command, const std::string& problem) {
  throw service::ArgumentError("invalid args `step` for command `" + std::string(command) +
                               "`: " + problem);
}

// Characters as the page counts them: code points of the UTF-8 text (the parser has checked it).
std::size_t characters(std::string_view text) {
  // Counts the bytes that do not continue a character, those not of the form 10xxxxxx. "é" is 0xC3
  // 0xA9; 0xA9 & 0xC0 is 0x80, so the two bytes count as one.
  return static_cast<std::size_t>(std::ranges::count_if(
      text, [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

std::string text_member(const nlohmann::json& step, std::string_view command,
                        const std::string& key) {
  const auto found = step.find(key);
  if (found == step.end()) refuse(command, "missing required key " + key);
  const std::string place = "step." + key + ": ";
  if (!found->is_string()) refuse(command, place + service::describe_mismatch(*found, "a string"));
  auto text = found->get<std::string>();
  if (text.empty()) refuse(command, place + "must not be empty");
  // The limit is inclusive: 200 characters pass and 201 are refused.
  if (characters(text) > kStepTextMaxCharacters)
    refuse(command,
           place + "longer than " + std::to_string(kStepTextMaxCharacters) + " characters");
  return text;
}

}  // namespace

std::optional<Step> optional_step_arg(const nlohmann::json& message, std::string_view command) {
  const auto step = service::optional_arg<nlohmann::json>(message, command, "step");
  if (!step) return std::nullopt;
  if (!step->is_object()) {
    refuse(command,
           service::describe_mismatch(*step, "a map with a string `id` and a string `label`"));
  }
  // Runs before the members are read, so a misspelt `lable` is reported as unknown rather than as
  // a missing label.
  for (const auto& [key, value] : step->items()) {
    if (key != "id" && key != "label")
      refuse(command, "unknown key `" + key + "`, expected only `id` and `label`");
  }
  // Braces evaluate left to right, so a bad id is reported before a bad label.
  return Step{text_member(*step, command, "id"), text_member(*step, command, "label")};
}

}  // namespace vellix::storage
