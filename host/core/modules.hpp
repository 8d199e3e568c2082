#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/core_context.hpp"
#include "service/reply.hpp"

// One entry point per core module, called by dispatch_core on the main thread. Each decodes the
// module command from `message`, answers through `reply` exactly once and may throw
// service::ArgumentError before handing any work off; dispatch_core turns that into the answer.
namespace vellix::core {

void run_app(const nlohmann::json& message, CoreContext& ctx, const service::Reply& reply);
void run_process(const nlohmann::json& message, CoreContext& ctx, const service::Reply& reply);
void run_fs(const nlohmann::json& message, CoreContext& ctx, const service::Reply& reply);
void run_window(const nlohmann::json& message, const std::string& sender_label, CoreContext& ctx,
                const service::Reply& reply);
void run_shell(const nlohmann::json& message, CoreContext& ctx, const service::Reply& reply);
void run_dialog(const nlohmann::json& message, const std::string& sender_label, CoreContext& ctx,
                const service::Reply& reply);
void run_notification(const nlohmann::json& message, const service::Reply& reply);

}  // namespace vellix::core
