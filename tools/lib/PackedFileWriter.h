#pragma once
// Builds packed resource files (the layout PackedResFile reads) from entries held in
// memory. Entries keep the order in which they were added, grouped by type in the
// order each type first appeared; their bytes are stored unchanged.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

class PackedFileWriter {
  public:
    // type: the four bytes of the type, folded to upper case here; name: code-page-1252
    // bytes, 1 to 255 of them. False with a message for a type that is not four bytes,
    // a name of the wrong length, or a name equal under TextEqual to one already added
    // to the type (only the first could ever be found).
    bool Add(std::string_view type, std::string_view name, std::vector<u8> data, std::string& error);
    bool Add(u32 type, std::string_view name, std::vector<u8> data, std::string& error);

    std::vector<u8> Build(u16 version) const;

  private:
    struct Entry {
        std::string name;
        std::vector<u8> data;
    };
    struct Type {
        u32 code;
        std::vector<Entry> entries;
    };

    std::vector<Type> types_;
};

// One entry of a packed file, for listings.
struct PackedListing {
    u32 type;
    std::string name;  // code page 1252
    u32 offset;
    u32 size;
};

// Reads the directory of a whole packed file held in memory; false with a message for
// a file the engine would refuse.
bool ListPackedFile(const std::vector<u8>& file, u16& version, std::vector<PackedListing>& entries, std::string& error);
