#pragma once
// Shared set-up of the resource tests: a default allocator, a scratch folder that is
// removed afterwards, and helpers that write files and packed fixtures into it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/Types.h"
#include "tools/lib/PackedFileWriter.h"

inline std::vector<u8> Bytes(const std::string& text) { return std::vector<u8>(text.begin(), text.end()); }

class ScratchTest : public ::testing::Test {
  protected:
    ScratchTest() : allocator_("Test") {
        gDefaultAllocator = &allocator_;
        char pattern[] = "/tmp/vintrel-res-XXXXXX";
        root_ = mkdtemp(pattern);
    }
    ~ScratchTest() override {
        std::filesystem::remove_all(root_);
        gDefaultAllocator = nullptr;
    }

    // The absolute path of a name under the scratch folder.
    std::string At(const std::string& relative) const { return root_ + "/" + relative; }

    void WriteFile(const std::string& relative, const std::vector<u8>& data) const {
        std::filesystem::path path = At(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    void WriteFile(const std::string& relative, const std::string& text) const { WriteFile(relative, Bytes(text)); }

    std::vector<u8> ReadFile(const std::string& relative) const {
        std::ifstream in(At(relative), std::ios::binary);
        return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Builds the writer's packed file under the scratch folder; returns its path.
    std::string WritePacked(const std::string& relative, const PackedFileWriter& writer, u16 version = 0) const {
        WriteFile(relative, writer.Build(version));
        return At(relative);
    }

    MemAllocator allocator_;
    std::string root_;
};

// Adds an entry that must be accepted.
inline void AddEntry(PackedFileWriter& writer, const char* type, const std::string& name, const std::vector<u8>& data) {
    std::string error;
    ASSERT_TRUE(writer.Add(type, name, data, error)) << error;
}
