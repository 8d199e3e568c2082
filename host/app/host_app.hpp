#pragma once

namespace vellix::app {

// Runs the program: start-up, the event loop, and the services' exit notification.
// Returns the exit status; throws std::exception when start-up fails.
int run_host();

}  // namespace vellix::app
