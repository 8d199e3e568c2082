#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "bridge/reply.hpp"

namespace vellix::storage {

// Answers `reply` with what `work` returns, or with the text of the exception it throws:
// every command gets exactly one answer, whatever happens inside it.
template <class Work>
void answer(const bridge::Reply& reply, Work&& work) {
  try {
    if constexpr (std::is_same_v<std::invoke_result_t<Work>, bridge::JsonText>) {
      reply(bridge::Outcome::success(std::forward<Work>(work)()));
    } else {
      reply.ok(nlohmann::json(std::forward<Work>(work)()));
    }
  } catch (const std::exception& error) {
    reply.fail(error.what());
  } catch (...) {
    reply.fail("unknown error");
  }
}

}  // namespace vellix::storage
