#pragma once
#include "engine/core/String.h"

// String `index` of the application's list ("Strings.str"); empty when the list or the
// string is missing, so that no caption, tip or message is left without a text.
String AppString(u32 index);
