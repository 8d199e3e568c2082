#pragma once

#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "service/reply.hpp"
#include "service/service.hpp"

namespace vellix::storage::testing {

// Sends one command to a service the way the bridge does; the future holds its answer.
inline std::future<service::Outcome> send(service::Service& service, const std::string& command,
                                          const nlohmann::json& message) {
  auto promise = std::make_shared<std::promise<service::Outcome>>();
  auto answer = promise->get_future();
  service.handle(command, message, service::Reply([promise](service::Outcome outcome) {
                   promise->set_value(std::move(outcome));
                 }));
  return answer;
}

// Sends one command and waits for its answer.
inline service::Outcome call(service::Service& service, const std::string& command,
                             const nlohmann::json& message) {
  return send(service, command, message).get();
}

// The failure text of an answer that must be a failure.
inline std::string failure_of(const service::Outcome& outcome) {
  EXPECT_FALSE(outcome.ok) << "answered " << outcome.parsed_value().dump();
  return outcome.value.is_string() ? outcome.value.get<std::string>() : outcome.value.dump();
}

// The value of an answer that must succeed.
inline nlohmann::json value_of(const service::Outcome& outcome) {
  EXPECT_TRUE(outcome.ok) << "failed: " << outcome.value.dump();
  return outcome.parsed_value();
}

}  // namespace vellix::storage::testing
