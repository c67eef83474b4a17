#pragma once
// A source of typed, named resources that the resource manager searches. Types are
// four-character codes compared after folding; names are compared with TextEqual.
#include "engine/core/PtrList.h"
#include "engine/core/String.h"
#include "engine/core/Types.h"
#include "engine/resources/LibraryErrors.h"

class File;

// Sorted lists of names and types; the ordering function is the creator's.
// InsertSorted puts a value before the first element for which order(element, value)
// is false, so with a strict less-than the list stays ascending and a value equal to
// existing ones goes in front of them.
using NameList = SortedValueList<String>;
using TypeList = SortedValueList<u32>;

class ResourceLibrary {
  public:
    virtual ~ResourceLibrary() = default;

    virtual i16 Open() = 0;
    virtual i16 Close() = 0;
    virtual i16 GetVersion(u16& version) = 0;
    // The stored size and the name's extension code (ExtensionCode).
    virtual i16 GetEntryInfo(u32 type, const char* name, u32& size, u32& extension) = 0;
    // kErrBufferTooSmall, with nothing read, when bufferSize is below the stored size.
    virtual i16 ReadEntry(u32 type, const char* name, u32 bufferSize, void* buffer) = 0;
    // A newly opened File of its own and the offset of the entry's bytes in it; give it
    // back with CloseEntry.
    virtual i16 OpenEntry(u32 type, const char* name, File*& file, u32& offset) = 0;
    virtual i16 CloseEntry(File* file) = 0;
    virtual bool HasEntry(u32 type, const char* name) = 0;
    virtual i16 GetResourceNameList(u32 type, NameList& names) = 0;
    virtual i16 GetResourceTypeList(TypeList& types) = 0;
};
