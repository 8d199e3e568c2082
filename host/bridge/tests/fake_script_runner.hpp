#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace vellix::bridge::testing

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace vellix::bridge::testing {

// The callback id and value of an answer script, or nothing for any other script.
struct DecodedAnswer {
  std::uint32_t callback;
  nlohmann::json value;
};

inline std::optional<DecodedAnswer> decode_answer(const std::string& script) {
  const std::string head = "(function(){var f=window[\"_";
  if (!script.starts_with(head)) return std::nullopt;
  auto id_end = script.find('"', head.size());
  auto value_start = script.find("{f(", id_end) + 3;
  auto value_end = script.rfind(");}else{");
  auto literal = script.substr(value_start, value_end - value_start);
  DecodedAnswer answer{static_cast<std::uint32_t>(std::stoul(script.substr(head.size(), id_end - head.size()))),
                       nullptr};
  answer.value = nlohmann::json::parse(literal.starts_with("JSON.parse(") ? "null" : literal);
  return answer;
}

}  // namespace vellix::bridge::testing
