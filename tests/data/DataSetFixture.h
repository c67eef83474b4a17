#pragma once
// A headless application whose resource manager serves a demo set's two files with
// the program's converters, so data tests read the set exactly as the program does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/MemAllocator.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "platform/headless/HeadlessPlatform.h"

// The folder of the silent test set (build/data/test/Data of the plain build).
std::string TestSetFolder();

class DataSetTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Serves Demo.dat and DemoLang.dat of the folder.
    void Serve(const std::string& folder);

    platform::HeadlessPlatform headless_;
    MemAllocator allocator_{"Data Test"};
    Application* app_ = nullptr;
    std::unique_ptr<PackedResFile> main_, language_;
};
