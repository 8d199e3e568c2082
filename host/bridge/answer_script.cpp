#include "bridge/answer_script.hpp"

#include <charconv>
#include <cstdint>

#include "service/byte_words.hpp"

namespace vellix::bridge {

std::string to_json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// Appends a single-quoted JavaScript string literal holding `text`: backslashes and single
// quotes are escaped. JSON text holds no raw line breaks, so nothing else can end the literal.
void append_single_quoted(std::string& out, std::string_view text) {
  out.push_back('\'');
  std::size_t run = 0;  // start of the stretch not yet copied
  std::size_t i = 0;
  while (i < text.size()) {
    // Answers are large and hold few quotes: look at eight bytes at a time.
    if (text.size() - i >= 8) {
      const auto word = service::byte_words::load(text.data() + i);
      if (!service::byte_words::has_byte(word, '\\') &&
          !service::byte_words::has_byte(word, '\'')) {
        i += 8;
        continue;
      }
    }
    const char c = text[i];
    if (c == '\\' || c == '\'') {
      out.append(text, run, i - run);
      out.push_back('\\');
      run = i;
    }
    ++i;
  }
  out.append(text, run);
  out.push_back('\'');
}

}  // namespace

std::string answer_script(std::uint32_t callback_id, const nlohmann::json& value) {
  return answer_script_for_json_text(callback_id, to_json_text(value));
}

std::string answer_script_for_json_text(std::uint32_t callback_id, std::string_view json_text) {
  char id_digits[10];
  const auto id_end = std::to_chars(std::begin(id_digits), std::end(id_digits), callback_id).ptr;
  const std::string_view id(id_digits, static_cast<std::size_t>(id_end - id_digits));
  const bool through_parser = json_text.size() > kLiteralAnswerLimit &&
                              (json_text.front() == '{' || json_text.front() == '[');

  // One expression: call the page's callback if it is still there, else say why nothing
  // happens (the page was reloaded while the host was working).
  std::string script;
  script.reserve(json_text.size() + (through_parser ? json_text.size() / 16 + 14 : 0) + 160);
  script.append(R"(typeof window["_)").append(id).append(R"("]==="function"?window["_)");
  script.append(id).append("\"](");
  if (through_parser) {
    script.append("JSON.parse(");
    append_single_quoted(script, json_text);
    script.push_back(')');
  } else {
    script.append(json_text);
  }
  script.append("):console.warn(\"[Vellix] callback ").append(id);
  script.append(" was not found; the page was reloaded before its answer arrived\");");
  return script;
}

std::string console_script(std::string_view level, std::string_view text) {
  return "console." + std::string(level) + "(" + to_json_text(nlohmann::json(std::string(text))) +
         ");";
}

}  // namespace vellix::bridge
