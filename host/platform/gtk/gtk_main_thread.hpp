#pragma once

#include "platform/platform.hpp"

namespace vellix::platform::gtk {

// Queues tasks onto the GLib main context; they run in the order posted.
class GtkMainThread : public MainThread {
 public:
  void post(std::function<void()> task) override;
};

}  // namespace vellix::platform::gtk
