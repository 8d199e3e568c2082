/*
 * Assembles the scripts for one window's documents. The channel script is used as embedded, the
 * metadata script is generated from the window labels, and the markers in the bridge script are
 * replaced by the host's own constants and this run's dispatch name, so both sides use the same
 * names.
 */
#include "bridge/page_scripts.hpp"

#include "bridge/answer_script.hpp"
#include "bridge/origin.hpp"
#include "bridge/scripts/embedded_scripts.hpp"

namespace vellix::bridge {

namespace {

void replace_all(std::string& text, std::string_view marker, const std::string& value) {
  // The search goes on behind the inserted value, so a value containing its own marker cannot
  // cause an endless loop.
  for (auto at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
}

std::string metadata_script(const std::vector<std::string>& labels, const std::string& current) {
  nlohmann::json windows = nlohmann::json::array();
  for (const auto& label : labels) windows.push_back({{"label", label}});
  // With the single window "main" this is
  // {"__currentWindow":{"label":"main"},"__windows":[{"label":"main"}]}.
  const nlohmann::json metadata = {{"__windows", windows},
                                   {"__currentWindow", {{"label", current}}}};
  return "Object.defineProperty(window,\"__VELLIX_METADATA__\",{value:" + to_json_text(metadata) +
         ",writable:false,configurable:false});";
}

}  // namespace

std::vector<std::string> page_scripts(const EventNames& names,
                                      const std::vector<std::string>& window_labels,
                                      const std::string& current_label) {
  std::string bridge(scripts::kBridgeJs);
  replace_all(bridge, "@OWN_ORIGIN@", std::string(assets::kOwnOrigin));
  replace_all(bridge, "@ANSWER@", std::string(kAnswerFunction));
  replace_all(bridge, "@DISPATCH@", names.dispatch);
  replace_all(bridge, "@WINDOW_CREATED@", std::string(kWindowCreatedEvent));
  return {std::string(scripts::kChannelJs), metadata_script(window_labels, current_label),
          std::move(bridge)};
}

}  // namespace vellix::bridge
