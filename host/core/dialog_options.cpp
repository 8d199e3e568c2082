#include "core/dialog_options.hpp"

#include "core/command_decoding.hpp"
#include "service/args.hpp"

namespace vellix::core {

namespace {

std::vector<platform::FileFilter> decode_filters(const nlohmann::json& options,
                                                 std::string_view command) {
  std::vector<platform::FileFilter> filters;
  const auto list = service::optional_arg<nlohmann::json::array_t>(options, command, "filters");
  if (!list) return filters;
  for (const auto& item : *list) {
    if (!item.is_object())
      throw service::ArgumentError("invalid args `filters` for command `" + std::string(command) +
                                   "`: " + service::describe_mismatch(item, "a map"));
    platform::FileFilter filter;
    filter.name = service::required_arg<std::string>(item, command, "name");
    for (const auto& ext :
         service::required_arg<nlohmann::json::array_t>(item, command, "extensions")) {
      if (!ext.is_string())
        throw service::ArgumentError("invalid args `extensions` for command `" +
                                     std::string(command) +
                                     "`: " + service::describe_mismatch(ext, "a string"));
      filter.extensions.push_back(ext.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

}  // namespace

OpenDialogRequest decode_open_dialog(const nlohmann::json& message, std::string_view command) {
  const auto options = optional_object(message, command, "options");
  OpenDialogRequest request;
  request.options.title = service::optional_arg<std::string>(options, command, "title");
  request.options.filters = decode_filters(options, command);
  request.options.multiple =
      service::optional_arg<bool>(options, command, "multiple").value_or(false);
  request.options.directory =
      service::optional_arg<bool>(options, command, "directory").value_or(false);
  request.options.default_path =
      service::optional_arg<std::string>(options, command, "defaultPath");
  request.recursive = service::optional_arg<bool>(options, command, "recursive").value_or(false);
  return request;
}

platform::SaveDialogOptions decode_save_dialog(const nlohmann::json& message,
                                               std::string_view command) {
  const auto options = optional_object(message, command, "options");
  platform::SaveDialogOptions result;
  result.title = service::optional_arg<std::string>(options, command, "title");
  result.filters = decode_filters(options, command);
  result.default_path = service::optional_arg<std::string>(options, command, "defaultPath");
  return result;
}

}  // namespace vellix::core
