#include "bridge/answer_script.hpp"

#include <charconv>

namespace vellix::bridge {

std::string to_json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string answer_script(std::uint32_t callback_id, const nlohmann::json& value) {
  return answer_script_for_json_text(callback_id, to_json_text(value));
}

std::string answer_script_for_json_text(std::uint32_t callback_id, std::string_view json_text) {
  char id_digits[10];
  const auto id_end = std::to_chars(std::begin(id_digits), std::end(id_digits), callback_id).ptr;
  const std::string_view id(id_digits, static_cast<std::size_t>(id_end - id_digits));

  std::string script;
  script.reserve(kAnswerFunction.size() + id.size() + json_text.size() + 6);
  script.append(kAnswerFunction).append("([").append(id).push_back(',');
  script.append(json_text).append("]);");
  return script;
}

std::string console_script(std::string_view level, std::string_view text) {
  return "console." + std::string(level) + "(" + to_json_text(nlohmann::json(std::string(text))) +
         ");";
}

}  // namespace vellix::bridge
