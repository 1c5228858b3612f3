// The argument part of a program's command line, as the notebook's programs read it.
#pragma once
#include <cstddef>
#include <string>

namespace notebook {

// Where the arguments begin: past the program token (quoted, or up to the
// first blank) and the blanks after it.
size_t ArgumentStart(const std::u16string& commandLine);

}  // namespace notebook
