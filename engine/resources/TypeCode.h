#pragma once
// Resource types and name extensions as four-character codes, first character in the
// most significant byte ('BMPC' is 0x424D5043, ".bmc" is 0x2E626D63). Both are
// compared after folding each byte through the code-page-1252 upper-case table.
#include <cstddef>

#include "engine/core/Types.h"

u32 FoldTypeCode(u32 code);

// The extension code of a resource name: the first '.' within the name's last four
// characters starts it, and that point and what follows (at most four characters)
// make the code, missing characters 0; 0 when there is no such point.
u32 ExtensionCode(const char* name, size_t length);
u32 ExtensionCode(const char* name);
