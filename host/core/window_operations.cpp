/*
 * Maps the operation names a page sends to plain functions that act on a window or read a value
 * from it and return JSON. A constant table pairs each name with its function, and
 * find_window_operation hands the function out without calling it, so the caller decides when it
 * runs and on which window. Small helpers turn positions, sizes and monitors into the objects the
 * page expects. Nothing here keeps state between calls.
 */
#include "core/window_operations.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vellix::core {

namespace {

nlohmann::json position_json(const platform::Position& p) {
  return {{"x", p.x}, {"y", p.y}};
}

nlohmann::json size_json(const platform::Size& s) {
  return {{"width", s.width}, {"height", s.height}};
}

// The name key is present even for a monitor without a name, where it holds null, so a page can
// read it without testing for the key.
nlohmann::json monitor_json(const platform::Monitor& m) {
  return {{"name", m.name ? nlohmann::json(*m.name) : nlohmann::json(nullptr)},
          {"position", position_json(m.position)},
          {"size", size_json(m.size)},
          {"scaleFactor", m.scale_factor}};
}

nlohmann::json optional_monitor_json(const std::optional<platform::Monitor>& m) {
  return m ? monitor_json(*m) : nlohmann::json(nullptr);
}

// Actions answer null; the pages only wait for them to finish.
template <void (platform::Window::*Act)()>
nlohmann::json action(platform::Window& w) {
  (w.*Act)();
  return nullptr;
}

// The getter is a template argument, so each instance is an ordinary function without captures and
// its address fits the WindowOperation pointer.
template <bool (platform::Window::*Query)() const>
nlohmann::json flag(platform::Window& w) {
  return (w.*Query)();
}

using Entry = std::pair<std::string_view, WindowOperation>;

// The size must be kept equal to the number of entries. Too small does not compile, but too large
// adds entries with an empty name and a null function. The lambdas must stay free of captures, or
// they no longer convert to function pointers.
constexpr std::array<Entry, 27> kOperations = {{
    {"center", &action<&platform::Window::center>},
    {"maximize", &action<&platform::Window::maximize>},
    {"unmaximize", &action<&platform::Window::unmaximize>},
    {"toggleMaximize", &action<&platform::Window::toggle_maximize>},
    {"__toggleMaximize", &action<&platform::Window::toggle_maximize>},
    {"minimize", &action<&platform::Window::minimize>},
    {"unminimize", &action<&platform::Window::unminimize>},
    {"show", &action<&platform::Window::show>},
    {"hide", &action<&platform::Window::hide>},
    {"close", &action<&platform::Window::close>},
    {"setFocus", &action<&platform::Window::set_focus>},
    {"startDragging", &action<&platform::Window::start_dragging>},
    {"print", &action<&platform::Window::print>},
    {"scaleFactor", [](platform::Window& w) { return nlohmann::json(w.scale_factor()); }},
    {"innerPosition", [](platform::Window& w) { return position_json(w.inner_position()); }},
    {"outerPosition", [](platform::Window& w) { return position_json(w.outer_position()); }},
    {"innerSize", [](platform::Window& w) { return size_json(w.inner_size()); }},
    {"outerSize", [](platform::Window& w) { return size_json(w.outer_size()); }},
    {"isFullscreen", &flag<&platform::Window::is_fullscreen>},
    {"isMaximized", &flag<&platform::Window::is_maximized>},
    {"isDecorated", &flag<&platform::Window::is_decorated>},
    {"isResizable", &flag<&platform::Window::is_resizable>},
    {"isVisible", &flag<&platform::Window::is_visible>},
    {"currentMonitor",
     [](platform::Window& w) { return optional_monitor_json(w.current_monitor()); }},
    {"primaryMonitor",
     [](platform::Window& w) { return optional_monitor_json(w.primary_monitor()); }},
    {"availableMonitors",
     [](platform::Window& w) {
       // Made an array explicitly so that a system reporting no monitors answers [] and not null.
       auto list = nlohmann::json::array();
       for (const auto& m : w.available_monitors()) list.push_back(monitor_json(m));
       return list;
     }},
    {"theme", [](platform::Window& w) { return nlohmann::json(w.theme()); }},
}};

}  // namespace

// The comparison is exact and case-sensitive, so "Center" finds nothing. A linear search is enough
// for 27 entries, and their order does not matter.
WindowOperation find_window_operation(std::string_view type) {
  const auto it = std::find_if(kOperations.begin(), kOperations.end(),
                               [&](const Entry& e) { return e.first == type; });
  return it == kOperations.end() ? nullptr : it->second;
}

}  // namespace vellix::core
