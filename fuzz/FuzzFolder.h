#pragma once
// A temporary folder of resource files (one sub-folder per type) served to a resource
// manager as a folder library, so fuzz targets reach their readers through the same
// path the program's data takes. Serve again after storing: the library reads the
// tree when it opens.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/FolderResLib.h"
#include "engine/resources/ResourceManager.h"

class FuzzFolder {
  public:
    FuzzFolder() {
        char pattern[] = "/tmp/vintrel-fuzz-XXXXXX";
        if (const char* made = mkdtemp(pattern)) folder_ = made;
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    void Store(const std::string& type, const std::string& name, const std::vector<u8>& bytes) {
        std::error_code ignored;
        std::filesystem::create_directories(folder_ + "/" + type, ignored);
        std::ofstream(folder_ + "/" + type + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Replaces the library this folder gave the manager by one over the folder as it is.
    void Serve(ResourceManager* resources) {
        if (library_) resources->RemoveLibrary(library_.get());
        library_ = std::make_unique<FolderResLib>(folder_.c_str());
        resources->AddLibrary(library_.get());
    }

  private:
    std::string folder_;
    std::unique_ptr<FolderResLib> library_;
};
