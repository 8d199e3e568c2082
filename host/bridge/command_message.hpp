#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace vellix::bridge {

// The reserved key naming the core module a command is for.
inline constexpr std::string_view kModuleKey = "__module";
inline constexpr std::string_view kPageLoadCommand = "__initialized";

// One message from a page: {"cmd", "callback", "error", optional module key, arguments...}.
// Its implicit moves are noexcept: the exception-escape check reads nlohmann::json's invariant
// assertion in its move as a throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct CommandMessage {
  std::string cmd;
  std::uint32_t callback = 0;
  std::uint32_t error = 0;
  std::optional<std::string> module;
  nlohmann::json body;  // the whole object; arguments are read from it by name
};

// Parses the text a page posted. On failure gives the description that follows "JSON error: ".
std::variant<CommandMessage, std::string> parse_command_message(const std::string& text);

}  // namespace vellix::bridge
