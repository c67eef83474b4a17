#pragma once
// Maps the program's Windows-style relative paths ("Data\Demo.dat") onto the Linux
// file system: backslash and slash both separate components, and a component that
// does not exist under its exact name is matched case-insensitively against the
// entries of its folder. Components that match nothing are kept as written, so a
// path to a file that is about to be created maps to a usable path.
#include <string>
#include <string_view>

namespace platform {

std::string MapPath(std::string_view path);

}  // namespace platform
