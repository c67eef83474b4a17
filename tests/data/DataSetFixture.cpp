/*
 * Builds and tears down a headless application for tests that read packed resource files. SetUp
 * installs the platform and default allocator before creating the application, its resource
 * manager and the converters. Serve then opens a folder's two files and adds them to the manager.
 */
#include "tests/data/DataSetFixture.h"

#include "engine/core/TimerQueue.h"
#include "engine/display/PaletteConverter.h"
#include "engine/resources/BitmapConverters.h"
#include "engine/startup/StandardServices.h"

std::string TestSetFolder() { return VINTREL_DATA_TEST_DIR; }

void DataSetTest::SetUp() {
    platform::SetCurrent(&headless_);
    gDefaultAllocator = &allocator_;
    InstallEngineServices();  // as the program does: fonts are found by their numbers
    app_ = new Application;
    app_->timerQueue = new TimerQueue(16);
    app_->resources = new ResourceManager;
    RegisterPaletteConverters(*app_->resources);
    RegisterBitmapConverters(*app_->resources);
}

void DataSetTest::Serve(const std::string& folder) {
    main_ = std::make_unique<PackedResFile>((folder + "/Demo.dat").c_str());
    language_ = std::make_unique<PackedResFile>((folder + "/DemoLang.dat").c_str());
    // A failed assertion leaves Serve but not the test that called it.
    ASSERT_EQ(app_->resources->AddLibrary(main_.get()), 0) << folder;
    ASSERT_EQ(app_->resources->AddLibrary(language_.get()), 0) << folder;
}

void DataSetTest::TearDown() {
    // The manager goes first, since it was handed raw pointers to both files.
    delete app_->resources;
    app_->resources = nullptr;
    main_.reset();
    language_.reset();
    delete app_;
    gDefaultAllocator = nullptr;
    platform::SetCurrent(nullptr);
}
