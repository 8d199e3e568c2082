#include <exception>
#include <iostream>

#include <malloc.h>

#include "app/host_app.hpp"

int main() {
  // Large answers (a collection's rows) are written into buffers of several megabytes. By
  // default such buffers are mapped fresh and handed back to the system after every answer, so
  // each answer pays a page fault per 4 KiB again; keeping them in the heap makes the next answer
  // reuse the same memory.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  try {
    return vellix::app::run_host();
  } catch (const std::exception& error) {
    std::cerr << "error while running the Vellix application: failed to run: " << error.what()
              << '\n';
    return 1;
  }
}
