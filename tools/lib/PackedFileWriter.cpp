/*
 * Collects entries by type and serializes them as a packed file: a four-byte directory offset, the
 * data back to back, then the directory. Add checks and stores each entry; Build only reads what
 * Add stored, so it can run repeatedly. ListPackedFile goes the other way, checking the
 * directory's bounds before PackedDirectory walks it.
 */
#include "tools/lib/PackedFileWriter.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/TextCompare.h"
#include "engine/resources/PackedDirectory.h"
#include "engine/resources/TypeCode.h"

namespace {

bool SameName(const std::string& a, std::string_view b) {
    return a.size() == b.size() && TextEqual(reinterpret_cast<const u8*>(a.data()), u32(a.size()),
                                             reinterpret_cast<const u8*>(b.data()), u32(b.size()));
}

// Turns a code back into its four characters, high byte first to match the big-endian load in Add:
// 0x41424344 gives "ABCD".
std::string TypeText(u32 code) {
    std::string text(4, ' ');
    StoreBE32(reinterpret_cast<u8*>(text.data()), code);
    return text;
}

}  // namespace

bool PackedFileWriter::Add(std::string_view type, std::string_view name, std::vector<u8> data, std::string& error) {
    if (type.size() != 4) {
        error = "resource type \"" + std::string(type) + "\" is not four bytes";
        return false;
    }
    return Add(LoadBE32(reinterpret_cast<const u8*>(type.data())), name, std::move(data), error);
}

// Both overloads end here, so folding and the name checks apply to either. The limit of 255 comes
// from Build, which stores the name's length in one byte.
bool PackedFileWriter::Add(u32 type, std::string_view name, std::vector<u8> data, std::string& error) {
    u32 code = FoldTypeCode(type);
    if (name.empty() || name.size() > 255) {
        error = "resource name of " + std::to_string(name.size()) + " bytes (1 to 255 allowed)";
        return false;
    }
    Type* slot = nullptr;
    for (Type& t : types_) {
        if (t.code == code) slot = &t;
    }
    // A new type has no entries, so the duplicate check below cannot refuse its first name and no
    // type is left empty.
    if (!slot) slot = &types_.emplace_back(Type{code, {}});
    for (const Entry& e : slot->entries) {
        if (SameName(e.name, name)) {
            error = "\"" + std::string(name) + "\" equals \"" + e.name + "\" in type " + TypeText(code);
            return false;
        }
    }
    slot->entries.push_back(Entry{std::string(name), std::move(data)});
    return true;
}

std::vector<u8> PackedFileWriter::Build(u16 version) const {
    ByteWriter out;
    out.LE32(0);  // directory offset, patched below
    // Where each entry's data starts, indexed as types_ and its entries are, for the directory
    // loop below.
    std::vector<std::vector<u32>> offsets;
    for (const Type& t : types_) {
        offsets.emplace_back();
        for (const Entry& e : t.entries) {
            offsets.back().push_back(u32(out.Size()));
            out.Bytes(e.data.data(), e.data.size());
        }
    }
    size_t directory = out.Size();
    out.PatchLE32(0, u32(directory));
    out.LE16(version);
    out.LE32(0);  // directory size, patched below
    out.LE32(u32(types_.size()));
    for (size_t i = 0; i < types_.size(); ++i) {
        const Type& t = types_[i];
        size_t record = out.Size();
        out.LE32(t.code);
        out.LE32(0);  // record length, patched below
        out.LE32(u32(t.entries.size()));
        for (size_t k = 0; k < t.entries.size(); ++k) {
            const Entry& e = t.entries[k];
            out.LE32(offsets[i][k]);
            out.LE32(u32(e.data.size()));
            out.U8(u8(e.name.size()));
            out.Bytes(e.name.data(), e.name.size());
            // The length byte and name together take an even number of bytes: a 3-byte name fills
            // 4, a 4-byte name fills 5 and gets a zero after it.
            if (e.name.size() % 2 == 0) out.U8(0);
        }
        // The length counts the whole record, its own field included: one entry with a 3-byte name
        // gives 12 + 12 = 24.
        out.PatchLE32(record + 4, u32(out.Size() - record));
    }
    // The size field follows the 16-bit version, hence the 2; the size counts from the version on.
    out.PatchLE32(directory + 2, u32(out.Size() - directory));
    return out.Data();
}

bool ListPackedFile(const std::vector<u8>& file, u16& version, std::vector<PackedListing>& entries,
                    std::string& error) {
    entries.clear();
    ByteReader in(file.data(), file.size());
    u32 offset = 0, size = 0;
    // The reads at offset must succeed first, so that offset lies inside the file and the
    // subtraction cannot wrap.
    if (!in.LE32(offset) || !in.Seek(offset) || !in.Skip(2) || !in.LE32(size) || size > file.size() - offset) {
        error = "the file is shorter than its directory says";
        return false;
    }
    const u8* directory = file.data() + offset;
    if (PackedDirectory::Validate(directory, size, u32(file.size())) != 0) {
        error = "the directory is corrupt";
        return false;
    }
    PackedDirectory dir(directory, size);
    version = dir.Version();
    dir.ForEachType([&](u32 type) {
        dir.ForEachEntry(type, [&](const PackedDirectory::Entry& e) {
            entries.push_back(PackedListing{type, std::string(reinterpret_cast<const char*>(e.name), e.nameLength),
                                            e.offset, e.size});
        });
    });
    return true;
}
