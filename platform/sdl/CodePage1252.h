#pragma once
// The engine's characters are bytes in code page 1252; SDL delivers typed text as
// UTF-8.
#include <cstdint>
#include <string_view>

namespace platform {

// The first character of the text as a code-page-1252 byte; 0 when the text is empty
// or malformed, or the character is a control character or has no place in the code
// page (it is then dropped, as on a system whose code page lacks it).
std::uint8_t FirstCharacterAsCp1252(std::string_view utf8);

}  // namespace platform
