#pragma once
// The test set served as the program reads it, with the program's blitters: outlines
// copy their pictures into masks, and pieces and texts draw, through them.
#include "engine/display/BlitterRegistry.h"
#include "engine/startup/StandardServices.h"
#include "tests/data/DataSetFixture.h"

class PuzzleDataTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        Serve(TestSetFolder());
        RegisterStandardBlitters();
    }
    void TearDown() override {
        ClearBlitters();
        DataSetTest::TearDown();
    }
};
