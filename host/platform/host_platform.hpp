#pragma once

// Creating the application's windows and running its event loop, behind a portable interface.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.hpp"

namespace vellix::platform {

// The settings of one window, fixed when the program is built.
struct WindowConfig {
  std::string label;
  std::string url;  // what the web view opens first
  std::string title;
  int width = 800;  // logical pixels of the content area
  int height = 600;
  bool centered = false;
  bool resizable = true;
  bool maximized = false;
  bool fullscreen = false;
  bool visible = true;
  bool focus = true;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool developer_tools = false;
};

// An answer of the program's own origin.
struct SchemeResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// What the web view of a window is given.
struct WebViewSetup {
  std::vector<std::string> document_start_scripts;  // in the order they must run
  std::string own_scheme;                           // served by `serve`
  // Serves a request for the own scheme; returns nothing to fail the request with `error`.
  std::function<std::optional<SchemeResponse>(const std::string& url, std::string& error)> serve;
  // A text posted by a page: the text, the page's URL at that moment, the window's label.
  std::function<void(const std::string&, const std::string&, const std::string&)> on_message;
};

struct IconImage {
  int width = 0;
  int height = 0;
  std::span<const unsigned char> rgba;  // rows top to bottom
};

struct UserFolders {
  std::filesystem::path app_data;   // per-user data, roaming
  std::filesystem::path app_cache;  // web view profile
};

// Per-user folders joined with the identifier; nothing when the system has none.
std::optional<UserFolders> user_folders(const std::string& identifier);

// Owns the windowing system for the life of the program. Main thread only, except
// main_thread().post().
class HostPlatform {
 public:
  virtual ~HostPlatform() = default;

  // Initialises the windowing system; throws std::runtime_error when there is no display.
  static std::unique_ptr<HostPlatform> create(const UserFolders& folders, bool allow_automation);

  virtual Window& create_window(const WindowConfig& config, const WebViewSetup& setup,
                                const IconImage& icon) = 0;
  // Frameless windows get the system's shadow and edge resizing where the desktop offers them.
  virtual void give_frameless_shadow(Window& window) = 0;
  // Asked before a close that the system requested (Alt+F4, the window manager): the window
  // closes once `proceed` is called.
  virtual void set_close_request_handler(
      std::function<void(Window&, std::function<void()> proceed)> handler) = 0;

  // Runs the event loop until the last window is destroyed.
  virtual void run() = 0;

  // Runs `task` on the main thread once `delay` has passed.
  virtual void run_after(std::chrono::milliseconds delay, std::function<void()> task) = 0;

  virtual MainThread& main_thread() = 0;
  virtual Windows& windows() = 0;
  virtual OpenWithSystem open_with_system() = 0;
  virtual std::string framework_version() const = 0;
};

}  // namespace vellix::platform
