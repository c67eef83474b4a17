#pragma once
// A copy of the test set in a temporary folder, its two packed files rebuilt entry by
// entry, so that a test can take resources away, change them or add its own.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "tools/lib/IndexImage.h"

class EditedSet {
  public:
    // The new bytes of an entry, or none to leave it out.
    using Edit = std::function<std::optional<std::vector<u8>>(u32 type, const std::string& name, std::vector<u8>)>;
    struct Added {
        std::string type;
        std::string name;
        std::vector<u8> data;
    };

    // Every entry of both files goes through the edit; the additions go into the main file.
    EditedSet(const Edit& edit, const std::vector<Added>& added = {});
    ~EditedSet();
    EditedSet(const EditedSet&) = delete;
    EditedSet& operator=(const EditedSet&) = delete;

    const std::string& Folder() const { return folder_; }
    bool Made() const { return made_; }

  private:
    bool Rebuild(const std::string& file, const Edit& edit, const std::vector<Added>& added);

    std::string folder_;
    bool made_ = false;
};

// Edits that drop the named entries.
EditedSet::Edit Without(const std::vector<std::string>& names);
// A stored 'BMPC' picture of one colour, placed at (0, 0).
std::vector<u8> PlainPicture(u32 width, u32 height, u8 colour);
// The string list's block with one string emptied.
std::vector<u8> WithEmptyString(const std::vector<u8>& list, u32 index);
