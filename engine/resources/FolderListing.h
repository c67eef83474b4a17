#pragma once
// Listings of a folder as lists of new, closed File objects, in name order. Each
// File's path is the folder text with the found name appended, nothing between them,
// so the folder ends with a separator. The lists do not own the files: the caller
// deletes them. The process's current folder is never changed.
#include "engine/core/PtrList.h"
#include "engine/core/Types.h"
#include "engine/resources/File.h"

// The plain files whose names end in the extension's characters (".dat" lists the
// names ending in .dat, letter case aside); an extension of 0 lists every file. A code
// with fewer characters ends at its first zero byte. kErrNoFolder, with nothing listed
// and count 0, when the folder cannot be read.
i16 ListFilesOfType(const char* folder, PtrList<File>& files, u32 extension, u32& count);

// The sub-folders, "." and ".." left out.
i16 ListSubFolders(const char* folder, PtrList<File>& folders, u32& count);
