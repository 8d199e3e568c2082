# Turns a file into a C++ source whose function returns the file's bytes exactly (hex escapes,
# so line ends and any other byte survive). Run with cmake -P and:
#   INPUT     the file to embed
#   OUTPUT    the .cpp to write
#   HEADER    the header that declares the function
#   NAMESPACE the function's namespace
#   FUNCTION  the function's name; declared as std::string_view FUNCTION() noexcept
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)

set(literals "")
set(offset 0)
while(offset LESS hex_length)
  string(SUBSTRING "${hex}" ${offset} 64 chunk)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" chunk "${chunk}")
  string(APPEND literals "      \"${chunk}\"\n")
  math(EXPR offset "${offset} + 64")
endwhile()

file(RELATIVE_PATH shown "${CMAKE_CURRENT_LIST_DIR}/../.." "${INPUT}")
set(source "// Generated at build time from ${shown}; do not edit.
#include \"${HEADER}\"

namespace ${NAMESPACE} {

std::string_view ${FUNCTION}() noexcept {
  static constexpr char kBytes[] =
      \"\"
${literals}      ;
  return {kBytes, sizeof kBytes - 1};
}

}  // namespace ${NAMESPACE}
")
file(WRITE "${OUTPUT}.new" "${source}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
