#pragma once
// Indexed strings from one resource ("STR#" for the application's strings, "VOC#" for
// voice tables): a little-endian count, one offset per string from the start of the
// resource, and the NUL-terminated strings. The block is used in place; every offset
// is checked against it before a string is handed out.
#include "engine/core/String.h"
#include "engine/core/Types.h"

constexpr i16 kErrStringIndex = -10600;

class StringList {
  public:
    // Keep the type and name and load at once.
    StringList(u32 type, const char* name);
    explicit StringList(const char* name);  // type "STR#"
    virtual ~StringList();
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    // Each returns Lookup's error unchanged and leaves its output untouched then.
    virtual i16 GetString(u16 index, String* out);
    // Copies into the caller's buffer of outSize bytes, cut to fit, with a NUL.
    virtual i16 GetCString(u16 index, char* out, u32 outSize);
    // The same; length receives the number of text bytes copied.
    virtual i16 GetCStringAndLength(u16 index, char* out, u32 outSize, u32* length);
    virtual i16 GetStringPtr(u16 index, const char** out);
    // Loads when not loaded; 0 without data. A count larger than the offsets the block
    // holds is cut to those.
    virtual u32 Count();
    // Nothing when loaded; otherwise the resource manager's error.
    virtual i16 Load();
    // kErrStringIndex with null for an index past the end, an offset outside the block
    // or a string without its NUL, and on a list without data.
    virtual i16 Lookup(u16 index, const char** out);

    bool IsLoaded() const { return data_ != nullptr; }

  private:
    u32 DataSize() const;
    u32 StoredCount() const;

    void* data_ = nullptr;
    String name_;
    u32 type_;
};
