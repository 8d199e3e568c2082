#pragma once

#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace vellix::storage::testing
