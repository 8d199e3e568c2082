#pragma once

#include <string>

#include "assets/own_origin.hpp"
#include "platform/host_platform.hpp"

namespace vellix::app {

// The one window of the program: frameless, 800 × 600, showing the root of the own origin.
inline platform::WindowConfig main_window_config() {
  platform::WindowConfig config;
  config.label = "main";
  // The configured page is "index.html"; the root URL is loaded instead so that the page router
  // starts on "/".
  config.url = std::string(assets::kOwnOrigin) + "/";
  config.title = "Vellix";
  config.width = 800;
  config.height = 600;
  config.centered = false;
  config.resizable = true;
  config.maximized = false;
  config.fullscreen = false;
  config.visible = true;
  config.focus = true;
  config.decorations = false;
  config.always_on_top = false;
  config.skip_taskbar = false;
  config.developer_tools = false;
  return config;
}

}  // namespace vellix::app
