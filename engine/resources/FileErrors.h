#pragma once
// Result codes of files and folder listings.
#include "engine/core/Types.h"

constexpr i16 kErrFileNotOpen = -10000;  // the operation needs an open file (or the handle is bad)
constexpr i16 kErrDiskFull = -10001;
constexpr i16 kErrFileNotFound = -10002;  // the file, or a folder on the way to it, does not exist
constexpr i16 kErrFileIo = -10003;        // any failure without a code of its own
constexpr i16 kErrFileExists = -10004;    // Create of an existing file, or of an open one
constexpr i16 kErrFileBadName = -10005;   // a path or argument the file system refuses
constexpr i16 kErrFileAccess = -10006;
constexpr i16 kErrNoFolder = -10007;       // a listing cannot enter its folder
constexpr i16 kErrShortTransfer = -10008;  // fewer bytes read or written than asked

// Turns an errno value into the file error of its family.
i16 FileErrorFromErrno(int error);
