#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/answer_script.hpp"
#include "bridge/script_runner.hpp"

namespace vellix::bridge::testing {

// Records the scripts the bridge would run in each window.
class FakeScriptRunner : public ScriptRunner {
 public:
  void run_script(const std::string& window_label, std::string script) override {
    std::lock_guard lock(mutex_);
    scripts_.emplace_back(window_label, std::move(script));
  }
  void run_script_everywhere(std::string script) override {
    for (const auto& label : labels) run_script(label, script);
  }

  std::vector<std::pair<std::string, std::string>> scripts() const {
    std::lock_guard lock(mutex_);
    return scripts_;
  }
  std::string last_script() const {
    std::lock_guard lock(mutex_);
    return scripts_.empty() ? std::string() : scripts_.back().second;
  }

  std::vector<std::string> labels{"main"};

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> scripts_;
};

// Whether a script has the shape of an answer script (the others are events and console lines).
inline bool is_answer_script(std::string_view script) {
  return script.starts_with(std::string(kAnswerFunction) + "([");
}

// The callback id and the value's JSON text of an answer script, taken apart strictly: the
// script must be exactly
//   __vellixAnswer([ID,VALUE]);
// where ID is the decimal callback id and VALUE is JSON text or JSON.parse('…') of JSON text with
// every backslash and single quote escaped. Anything else gives a description of what is wrong.
struct AnswerParts {
  std::uint32_t callback;
  std::string json_text;
};

inline std::variant<AnswerParts, std::string> take_answer_apart(std::string_view script) {
  const std::string head = std::string(kAnswerFunction) + "([";
  constexpr std::string_view kTail = "]);";
  if (!script.starts_with(head)) return std::string("not an answer script");
  if (!script.ends_with(kTail)) return std::string("the answer call is not closed");
  const auto id_end = script.find(',', head.size());
  if (id_end == std::string_view::npos) return std::string("answer value is missing");
  const auto id = script.substr(head.size(), id_end - head.size());
  if (id.empty() || id.size() > 10 || id.find_first_not_of("0123456789") != std::string_view::npos)
    return std::string("callback id is not a number");
  const std::uint64_t number = std::stoull(std::string(id));
  if (number > 0xffffffffULL) return std::string("callback id is not 32 bits");
  if (script.size() < id_end + 1 + kTail.size()) return std::string("answer value is missing");
  const auto value = script.substr(id_end + 1, script.size() - id_end - 1 - kTail.size());
  if (value.empty()) return std::string("answer value is missing");
  AnswerParts parts{static_cast<std::uint32_t>(number), {}};
  constexpr std::string_view kParseHead = "JSON.parse('";
  if (!value.starts_with(kParseHead)) {
    parts.json_text = value;
    return parts;
  }
  if (!value.ends_with("')") || value.size() < kParseHead.size() + 2)
    return std::string("JSON.parse literal is not closed");
  const auto literal = value.substr(kParseHead.size(), value.size() - kParseHead.size() - 2);
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\'') return std::string("unescaped quote in an answer literal");
    if (literal[i] == '\\') {
      if (++i == literal.size()) return std::string("dangling backslash in an answer literal");
      if (literal[i] != '\\' && literal[i] != '\'')
        return std::string("unexpected escape in an answer literal");
    }
    parts.json_text.push_back(literal[i]);
  }
  return parts;
}

// The callback id and value of an answer script, or nothing for any other script.
struct DecodedAnswer {
  std::uint32_t callback;
  nlohmann::json value;
};

inline std::optional<DecodedAnswer> decode_answer(const std::string& script) {
  auto parts = take_answer_apart(script);
  auto* answer = std::get_if<AnswerParts>(&parts);
  if (answer == nullptr) return std::nullopt;
  auto value = nlohmann::json::parse(answer->json_text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return DecodedAnswer{answer->callback, std::move(value)};
}

}  // namespace vellix::bridge::testing
