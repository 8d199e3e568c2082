# Fails unless the "version" of PACKAGE_JSON equals VERSION (the project's, from CMake).
# Run as: cmake -DPACKAGE_JSON=<file> -DVERSION=<x.y.z> -P check_page_version.cmake
file(READ "${PACKAGE_JSON}" content)
string(JSON page_version ERROR_VARIABLE problem GET "${content}" version)
if(problem)
  message(FATAL_ERROR "${PACKAGE_JSON}: no version: ${problem}")
endif()
if(NOT page_version STREQUAL VERSION)
  message(FATAL_ERROR "${PACKAGE_JSON} has version ${page_version}, the project ${VERSION}: "
                      "set both in the project() line of CMakeLists.txt and in package.json")
endif()
