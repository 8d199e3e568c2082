#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "service/reply.hpp"

namespace vellix::service {

// Answers `reply` with what `work` returns (a JSON value, anything a JSON value is made from, or
// JsonText), or with the text of what it throws: every command gets exactly one answer, and no
// exception escapes into the main loop or a worker thread, where it would end the process.
template <class Work>
void answer(const Reply& reply, Work&& work) noexcept {
  try {
    if constexpr (std::is_same_v<std::invoke_result_t<Work>, JsonText>) {
      reply(Outcome::success(std::forward<Work>(work)()));
    } else {
      reply.ok(nlohmann::json(std::forward<Work>(work)()));
    }
  } catch (const std::exception& error) {
    reply.fail(error.what());
  } catch (...) {
    reply.fail("the command failed for an unknown reason");
  }
}

}  // namespace vellix::service
