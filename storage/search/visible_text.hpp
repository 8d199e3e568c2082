#pragma once

#include <string>
#include <string_view>

namespace vellix::storage {

// The text a note's markup shows, as the search index holds it: tags and comments left out
// (the contents of script and style elements too), the character references of the entities the
// editor and common markup write (&amp; &nbsp; &eacute; ...) and every numeric one read as their
// characters, an element that starts a line (br, div, p, li, ...) read as a space, and every run
// of white space (a no-break space too) made one space. Never throws on any input; bytes that are
// not UTF-8 pass through.
std::string visible_text(std::string_view markup);

}  // namespace vellix::storage
