#pragma once

#include <exception>
#include <utility>

#include "bridge/reply.hpp"

namespace vellix::core {

// Answers `reply` with what `produce` returns, or with the text of what it throws. Used for
// work on the main thread and on workers, where an escaping exception would end the process.
template <class Produce>
void answer_from(const bridge::Reply& reply, Produce&& produce) noexcept {
  try {
    reply.ok(std::forward<Produce>(produce)());
  } catch (const std::exception& e) {
    reply.fail(e.what());
  } catch (...) {
    reply.fail("the command failed for an unknown reason");
  }
}

}  // namespace vellix::core
