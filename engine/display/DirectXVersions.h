#pragma once
// The start-up check that the display and sound components in the system folder are
// recent enough.
#include "engine/core/Types.h"

// 0 when every component exists with at least its minimum version, else -11002. The
// components are examined in a fixed order and the check stops at the first that fails.
i16 CheckDirectXVersions();
