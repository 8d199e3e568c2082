#include "bridge/answer_script.hpp"

#include <charconv>

namespace vellix::bridge {

std::string to_json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string answer_script(std::uint32_t callback_id, const nlohmann::json& value) {
  return answer_script_for_json_text(callback_id, to_json_text(value));
}

namespace {

// Appends a single-quoted JavaScript string literal holding `text`: backslashes and single
// quotes are escaped. JSON text holds no raw line breaks, so nothing else can end the literal.
void append_single_quoted(std::string& out, std::string_view text) {
  out.push_back('\'');
  for (const char c : text) {
    if (c == '\\' || c == '\'') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('\'');
}

}  // namespace

std::string answer_script_for_json_text(std::uint32_t callback_id, std::string_view json_text) {
  char id_digits[10];
  const auto id_end = std::to_chars(std::begin(id_digits), std::end(id_digits), callback_id).ptr;
  const std::string_view id(id_digits, static_cast<std::size_t>(id_end - id_digits));

  std::string script;
  script.reserve(kAnswerFunction.size() + id.size() + json_text.size() + 20);
  script.append(kAnswerFunction).append("([").append(id).push_back(',');
  // Read as data, a key "__proto__" would set its object's prototype, as in an object literal,
  // where JSON makes it a key like any other (and a second one would fail the whole answer). An
  // answer holding that text (a key, or a string of just that) goes through the JSON parser.
  if (json_text.find(R"("__proto__")") == std::string_view::npos) {
    script.append(json_text);
  } else {
    script.append("JSON.parse(");
    append_single_quoted(script, json_text);
    script.push_back(')');
  }
  script.append("]);");
  return script;
}

std::string console_script(std::string_view level, std::string_view text) {
  return "console." + std::string(level) + "(" + to_json_text(nlohmann::json(std::string(text))) +
         ");";
}

}  // namespace vellix::bridge
