#pragma once
// Pictures a failing test leaves for whoever reads its log: the frames it compared
// (as drawn and as expected) and the frame where a scripted run stopped, in
// Testing/Temporary/frames/<suite>.<test>/ of the build, beside CTest's log.
#include <string>

#include "tools/lib/RgbPng.h"

// Failed parts (EXPECT and ASSERT failures) of the running test so far; 0 outside one.
int FailedPartCount();

// The running test's folder of pictures, made on first use.
std::string FailedFramesFolder();

// Writes the picture as <name>.png there; the path written, or empty (with a failure
// added) when it could not be written.
std::string KeepFailedFrame(const std::string& name, const RgbPicture& picture);

// Whether the picture differs from the golden picture at the path (or that cannot be
// read).
bool DiffersFromGolden(const RgbPicture& drawn, const std::string& goldenPath);

// A golden comparison that failed: the frame as drawn (<stem>.png) and the golden
// picture beside it (<stem>.expected.png), named after the golden file.
void KeepFailedComparison(const std::string& goldenPath, const RgbPicture& drawn);
