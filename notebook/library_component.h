// Small pieces the notebook's library components share.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace notebook {

// The exports a library offers when a config leaves some out, as an older or
// damaged copy of it would.
std::map<std::string, void*> ExportsWithout(std::map<std::string, void*> exports,
                                            const std::vector<std::string>& missing);

// The full path of a library that lives in the system directory.
std::u16string SystemLibraryPath(std::u16string_view fileName);

}  // namespace notebook
