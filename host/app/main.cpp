#include <exception>
#include <iostream>

#include "app/host_app.hpp"

int main() {
  try {
    return vellix::app::run_host();
  } catch (const std::exception& error) {
    std::cerr << "error while running the Vellix application: failed to run: " << error.what()
              << '\n';
    return 1;
  }
}
