#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "bridge/reply.hpp"
#include "core/core_context.hpp"

// One entry point per core module, called by dispatch_core on the main thread. Each decodes the
// module command from `message`, answers through `reply` exactly once and may throw
// bridge::ArgumentError before handing any work off; dispatch_core turns that into the answer.
namespace vellix::core {

void run_app(const nlohmann::json& message, CoreContext& ctx, const bridge::Reply& reply);
void run_process(const nlohmann::json& message, CoreContext& ctx, const bridge::Reply& reply);
void run_fs(const nlohmann::json& message, CoreContext& ctx, const bridge::Reply& reply);
void run_window(const nlohmann::json& message, const std::string& sender_label, CoreContext& ctx,
                const bridge::Reply& reply);
void run_shell(const nlohmann::json& message, CoreContext& ctx, const bridge::Reply& reply);
void run_dialog(const nlohmann::json& message, const std::string& sender_label, CoreContext& ctx,
                const bridge::Reply& reply);
void run_notification(const nlohmann::json& message, const bridge::Reply& reply);

}  // namespace vellix::core
