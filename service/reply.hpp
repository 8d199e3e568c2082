#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace vellix::service {

// A value already written as compact JSON text. Large answers (rows of a select) are written
// straight into text, which is much cheaper than building a JSON document first; the text goes
// into the answer script unchanged, so it must be exactly one well-formed JSON value.
struct JsonText {
  std::string text;
};

// What one command produced: a value for the page's success callback, or an error value
// (as a rule a JSON string holding a message) for its error callback.
// Its implicit moves are noexcept: the exception-escape check reads nlohmann::json's invariant
// assertion in its move as a throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct Outcome {
  bool ok = true;
  nlohmann::json value;
  // When set, the value as JSON text, and `value` is unused.
  std::optional<std::string> json_text;

  static Outcome success(nlohmann::json v = nullptr) { return {true, std::move(v), {}}; }
  static Outcome success(JsonText v) { return {true, nullptr, std::move(v.text)}; }
  static Outcome failure(nlohmann::json v) { return {false, std::move(v), {}}; }
  static Outcome error(std::string message) {
    return {false, nlohmann::json(std::move(message)), {}};
  }

  // The value as a JSON document, whichever form it was given in (for tests and logs).
  nlohmann::json parsed_value() const {
    return json_text ? nlohmann::json::parse(*json_text) : value;
  }
};

// The one-shot answer channel of a command. Copyable and callable from any thread; only the
// first call is delivered. If every copy is dropped unanswered, the page still gets an error so
// that no promise stays pending forever.
class Reply {
 public:
  using Sink = std::function<void(Outcome)>;

  Reply() = default;
  explicit Reply(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

  void operator()(Outcome outcome) const {
    if (state_ && !state_->answered.exchange(true)) state_->sink(std::move(outcome));
  }
  void ok(nlohmann::json value = nullptr) const { (*this)(Outcome::success(std::move(value))); }
  void fail(std::string message) const { (*this)(Outcome::error(std::move(message))); }

  bool answered() const { return state_ && state_->answered.load(); }

 private:
  struct State {
    explicit State(Sink s) : sink(std::move(s)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
      if (!answered.exchange(true) && sink) sink(Outcome::error("command ended without an answer"));
    }
    Sink sink;
    std::atomic<bool> answered{false};
  };
  std::shared_ptr<State> state_;
};

}  // namespace vellix::service
