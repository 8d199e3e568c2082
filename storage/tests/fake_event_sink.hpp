/*
 * Keeps emitted events in memory until take() hands them to the test. One mutex guards both the
 * list and the refusal switch, so emit() may run on a different thread from the test's.
 */
#pragma once

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "service/event_sink.hpp"

namespace vellix::storage::testing {

// Records every event; can be told to refuse them as the real sink refuses a bad name.
class FakeEventSink : public service::EventSink {
 public:
  struct Event {
    std::string name;
    std::optional<std::string> window_label;
    nlohmann::json payload;
  };

  void emit(const std::string& event, const std::optional<std::string>& window_label,
            const nlohmann::json& payload) override {
    std::lock_guard lock(mutex_);
    // Thrown before the push, so a refused event is not recorded.
    if (refuse_) throw std::invalid_argument("event refused");
    events_.push_back({event, window_label, payload});
  }

  std::vector<Event> take() {
    std::lock_guard lock(mutex_);
    // Leaves the list empty, so the next call returns just what came later.
    return std::exchange(events_, {});
  }

  void refuse(bool refuse) {
    std::lock_guard lock(mutex_);
    refuse_ = refuse;
  }

 private:
  std::mutex mutex_;
  std::vector<Event> events_;
  bool refuse_ = false;
};

}  // namespace vellix::storage::testing
