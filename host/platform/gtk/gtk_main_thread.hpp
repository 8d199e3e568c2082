#pragma once

#include <thread>

#include "platform/platform.hpp"

namespace vellix::platform::gtk {

// Runs a task of the main loop; an exception it throws is logged on stderr, since unwinding into
// GLib would end the program.
void run_guarded(const std::function<void()>& task) noexcept;

// Queues tasks onto the GLib main context; they run in the order posted. Made on the thread
// that runs the GTK main loop.
class GtkMainThread : public MainThread {
 public:
  void post(std::function<void()> task) override;
  bool is_current() const override { return std::this_thread::get_id() == owner_; }

 private:
  const std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace vellix::platform::gtk
