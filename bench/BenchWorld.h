#pragma once
// The headless world a benchmark runs in: a platform with its virtual clock, an
// application, a 640 x 480 16-bit display with the standard blitters, and a resource
// manager over one packed file of the benchmark's entries.
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/display/Display.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/lib/PackedFileWriter.h"

class BenchWorld {
  public:
    BenchWorld();
    ~BenchWorld();
    // Writes the entries into a packed file and makes it the one library.
    void OpenLibrary(PackedFileWriter& writer, const std::string& name);

    platform::HeadlessPlatform system;
    std::unique_ptr<Application> app;
    std::unique_ptr<Display> display;
    std::unique_ptr<ResourceManager> resources;

  private:
    std::string root_;
    std::unique_ptr<PackedResFile> library_;
};
