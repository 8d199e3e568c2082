#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/platform.hpp"

namespace vellix::core {

// An open dialog as the page asked for it. "recursive" is not the dialog's concern: it says how
// much of a picked folder joins the file-access scope.
struct OpenDialogRequest {
  platform::OpenDialogOptions options;
  bool recursive = false;
};

// Decode the "options" argument of openDialog / saveDialog (missing or null: all defaults).
// Throws service::ArgumentError naming the key that is missing or mistyped.
OpenDialogRequest decode_open_dialog(const nlohmann::json& message, std::string_view command);
platform::SaveDialogOptions decode_save_dialog(const nlohmann::json& message,
                                               std::string_view command);

}  // namespace vellix::core
