/*
 * Sets up the engine parts a benchmark draws and loads with, and takes them down again. The
 * constructor installs the platform before the application, display and resource manager that run
 * on it. OpenLibrary then packs the benchmark's entries into a file in a temporary folder and
 * hands that to the manager. The destructor releases the library before its folder is deleted, and
 * resets the global pointers last.
 */
#include "bench/BenchWorld.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/DisplayWindow.h"
#include "engine/resources/BitmapConverters.h"
#include "engine/startup/StandardServices.h"

BenchWorld::BenchWorld() {
    platform::SetCurrent(&system);
    gDisplayWindow = platform::kNoWindow;
    gMarkerWindow = platform::kNoWindow;
    app = std::make_unique<Application>();
    app->Init(nullptr);
    display = std::make_unique<Display>();
    DisplayConfig config;
    display->Init(&config);
    const DisplayMode mode{640, 480, 16, 1};
    display->SetMode(&mode);
    app->display = display.get();
    resources = std::make_unique<ResourceManager>();
    RegisterStandardBlitters();
    RegisterBitmapConverters(*resources);
    char pattern[] = "/tmp/vintrel-bench-XXXXXX";
    root_ = mkdtemp(pattern);
}

BenchWorld::~BenchWorld() {
    // The manager was given a bare pointer, so the library is withdrawn before it is freed.
    if (library_) resources->RemoveLibrary(library_.get());
    library_.reset();
    resources.reset();
    std::filesystem::remove_all(root_);
    ClearBlitters();
    app->display = nullptr;
    display.reset();
    app.reset();
    gDefaultAllocator = nullptr;
    platform::SetCurrent(nullptr);
}

void BenchWorld::OpenLibrary(PackedFileWriter& writer, const std::string& name) {
    const std::vector<u8> packed = writer.Build(0);
    const std::string path = root_ + "/" + name;
    // The stream is a temporary, closed when this statement ends, so the file is complete before
    // it is opened below.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    library_ = std::make_unique<PackedResFile>(path.c_str());
    resources->AddLibrary(library_.get());
}
