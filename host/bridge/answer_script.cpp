#include "bridge/answer_script.hpp"

namespace vellix::bridge {

std::string to_json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// A single-quoted JavaScript string literal holding `text`: backslashes and single quotes are
// escaped. JSON text holds no raw line breaks, so nothing else can end the literal.
std::string single_quoted(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  out.push_back('\'');
  for (char c : text) {
    if (c == '\\' || c == '\'') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('\'');
  return out;
}

}  // namespace

std::string answer_script(std::uint32_t callback_id, const nlohmann::json& value) {
  std::string text = to_json_text(value);
  std::string expression;
  if (text.size() > kLiteralAnswerLimit && (text.front() == '{' || text.front() == '[')) {
    expression = "JSON.parse(" + single_quoted(text) + ")";
  } else {
    expression = std::move(text);
  }
  const std::string id = std::to_string(callback_id);
  return "(function(){var f=window[\"_" + id +
         "\"];if(typeof f===\"function\"){f(" + expression +
         ");}else{console.warn(\"[Vellix] callback " + id +
         " was not found; the page was reloaded before its answer arrived\");}})();";
}

std::string console_script(std::string_view level, std::string_view text) {
  return "console." + std::string(level) + "(" + to_json_text(nlohmann::json(std::string(text))) +
         ");";
}

}  // namespace vellix::bridge
