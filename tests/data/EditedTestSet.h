#pragma once
// Test sets with one file changed, for tests of data that is missing or damaged.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

// A copy of the test set with one of its two files rebuilt through the edit, which
// may change an entry's bytes or answer false to leave it out; the other file is
// linked. Removed with the object.
class EditedTestSet {
  public:
    using Edit = std::function<bool(const std::string& type, const std::string& name, std::vector<u8>& data)>;
    EditedTestSet(const char* fileName, const Edit& edit);
    ~EditedTestSet();
    EditedTestSet(const EditedTestSet&) = delete;
    EditedTestSet& operator=(const EditedTestSet&) = delete;

    std::string folder;
};
