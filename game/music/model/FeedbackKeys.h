#pragma once
// The voice keys of the feedback lines, each drawn from the shared generator. The
// number of draws is part of the behaviour: a seeded run repeats the same lines.
#include <string>

#include "engine/core/Types.h"

// "MUHigh1" to "MUHigh5"; line 3 names a single step, so it is drawn again unless the
// played note is one step from the expected one.
std::string TooHighKey(i16 played, i16 expected);
// "MULow1" to "MULow5", by the same rule.
std::string TooLowKey(i16 played, i16 expected);
// "MUWrong1" to "MUWrong10".
std::string WrongAttemptKey();
// "MURight1" to "MURight12" but never "MURight8"; a first draw of 8 is replaced by one
// of the first seven, so those come a little more often.
std::string PraiseKey();
