#pragma once
// The one place where resources are asked for: an ordered list of open libraries,
// searched first to last, and a table of converters that turn the stored bytes of
// some (type, extension) pairs into their in-memory form as they are read.
//
// Registering a converter:
//   manager.RegisterConverter(FourCC("BMPC"), FourCC(".bmc"), ConvertBitmapResource);
// Types and extensions are folded, so the letter case of either does not matter; the
// earliest registration of a pair wins. The engine's start-up registers, right after
// making the manager: ('PALX', ".pal") and ('PALX', ".act") for palettes, ('BMPX',
// ".bmc") and ('BMPC', ".bmc") for bitmaps, ('ANIM', ".amc") and ('ANMC', ".amc") for
// animations.
//
// What a converter gets and must do (see ResourceConverter):
//   - type, extension: the requested type and the entry name's extension code;
//   - file: an open File on the library's data, positioned anywhere; the converter
//     positions it itself (SetPosition(offset)) and reads what it needs, never more
//     than the stored size from offset;
//   - offset: where the entry's stored bytes begin in file;
//   - size: in, the stored size; out, the size of the result;
//   - data: out, the data address of a block made with NewResourceBlock
//     (engine/core/ResourceBlock.h).
// It returns 0 with its block, or an error with nothing allocated: on every error path
// it gives back any block it made with ReleaseResource (never MemFree). The manager
// closes the file and fills the block's header (type, size, name) afterwards.
#include "engine/core/PtrList.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/core/Types.h"
#include "engine/resources/File.h"
#include "engine/resources/LibraryErrors.h"
#include "engine/resources/ResourceLibrary.h"
#include "engine/resources/TypeCode.h"

using ResourceConverter = i16 (*)(u32 type, u32 extension, File* file, u32 offset, u32* size, void** data);

class ResourceManager : public ResourceSource {
  public:
    // Starts without libraries or converters and becomes the current ResourceSource,
    // the one the core's text readers and tables load from.
    ResourceManager();
    // Closes every library still added (their owners delete them); the source that was
    // current before this manager becomes current again.
    ~ResourceManager() override;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Opens the library and appends it to the search order; when Open fails its error
    // is returned and nothing is added. The caller keeps ownership.
    i16 AddLibrary(ResourceLibrary* library);
    // Closes and removes it, returning Close's result; kErrLibraryNotAdded when absent.
    i16 RemoveLibrary(ResourceLibrary* library);

    // A null function is ignored.
    void RegisterConverter(u32 type, u32 extension, ResourceConverter convert);
    // The first converter of the folded pair; null when there is none.
    ResourceConverter FindConverter(u32 type, u32 extension) const;

    // The resource as a block: the first library holding the entry serves it (no later
    // library is asked, even when reading or converting fails), through a converter
    // when one is registered for the type and the name's extension, else raw. data is
    // null on failure: kErrNoResourceLibrary without libraries, otherwise the last
    // library's lookup error or the serving library's or converter's error.
    i16 GetResource(u32 type, const char* name, void** data) override;
    // Every lookup below, probes too, is reported to the lookup observer with its result.
    // The stored size from the first library holding the entry.
    i16 FindResource(u32 type, const char* name, u32& size);
    bool HasResource(u32 type, const char* name);
    // For piecewise reading: a new File on the first holding library's data and the
    // offset of the entry in it; give it back with CloseResource.
    i16 OpenResource(u32 type, const char* name, File*& file, u32& offset);
    i16 CloseResource(File* file);

  private:
    struct LibraryEntry {
        ResourceLibrary* library = nullptr;
        u8 enabled = 0;
        bool operator==(const LibraryEntry&) const = default;
    };
    struct ConverterEntry {
        u32 type = 0;       // folded
        u32 extension = 0;  // folded
        ResourceConverter convert = nullptr;
        bool operator==(const ConverterEntry&) const = default;
    };

    // Calls ask(library) for each enabled library until it answers 0; returns that 0,
    // the last answer, or kErrNoResourceLibrary when none is enabled.
    template <class F>
    i16 FirstThatAnswers(F&& ask) {
        i16 result = kErrNoResourceLibrary;
        for (auto* n = libraries_.First(); n != libraries_.Head(); n = n->next) {
            if (!n->item.enabled) continue;
            result = ask(n->item.library);
            if (result == 0) return 0;
        }
        return result;
    }
    // GetResource without the report to the lookup observer.
    i16 Fetch(u32 type, const char* name, void** data);
    i16 Load(ResourceLibrary* library, u32 type, const char* name, u32 size, void** data);
    i16 Convert(ResourceLibrary* library, ResourceConverter convert, u32 type, const char* name, u32& size,
                u32 extension, void** data);

    ResourceSource* previousSource_;
    ValueList<LibraryEntry> libraries_;
    ValueList<ConverterEntry> converters_;
};
