#pragma once
// What the shell's screen tests share: a log of the names the program looks up, and
// the program on the test set.
#include <string>
#include <vector>

#include "engine/core/LookupObserver.h"
#include "engine/core/Types.h"
#include "tests/support/LogoSeed.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/TitleDialogRun.h"

// Every resource name and voice key asked for, in order, while it is installed.
class LookupLog : public LookupObserver {
  public:
    LookupLog() { SetLookupObserver(this); }
    ~LookupLog() override { SetLookupObserver(nullptr); }
    LookupLog(const LookupLog&) = delete;
    LookupLog& operator=(const LookupLog&) = delete;

    void ResourceLookup(u32 type, const char* name, i16 result) override;
    void VoiceKeyLookup(const char* table, const char* key, bool found) override;
    void SoundIdLookup(const char* list, u16 id, bool found) override;
    bool Asked(const std::string& name) const;
    std::vector<std::string> names;
};

// Compares the screen with tests/shell/golden/<name>565.png or 555.png.
void CheckShellGolden(const ProgramDriver& driver, const char* name, bool is565);

// The silent test set (with the shell's data), in the pixel layout.
ProgramDriverOptions TestSetOptions(bool is565 = true);
