/*
 * Exercises the parts of the headless platform that stand in for system services: a millisecond
 * clock, recorded message boxes and beeps, timers, a table of system files and the system palette.
 * Each test makes its own platform, so no state passes between them. Time and timers move only
 * when told to, by Advance, by auto-advancing reads or by FireTimers, which makes the results
 * repeatable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/HeadlessPlatform.h"

using namespace platform;

namespace {

TEST(HeadlessClock, StepsAndWraps) {
    HeadlessPlatform p;
    EXPECT_EQ(p.TimeMs(), 0u);
    p.SetTime(1000);
    p.Advance(250);
    EXPECT_EQ(p.TimeMs(), 1250u);
    EXPECT_EQ(p.TimeMs(), 1250u);  // no auto-advance by default
    p.SetTime(0xFFFFFFF0u);
    p.Advance(0x20);
    // The clock is a 32-bit counter: 0xFFFFFFF0 plus 0x20 passes the top and leaves 0x10.
    EXPECT_EQ(p.TimeMs(), 0x10u);
}

TEST(HeadlessClock, AutoAdvanceEndsBusyWaits) {
    HeadlessPlatform p;
    p.SetTime(500);
    p.SetAutoAdvance(10);
    EXPECT_EQ(p.TimeMs(), 500u);  // a read answers the time, then moves it on
    EXPECT_EQ(p.TimeMs(), 510u);
    // Now looks at the clock without moving it, so both reads give 520, the value left by the two
    // TimeMs calls.
    EXPECT_EQ(p.Now(), 520u);
    EXPECT_EQ(p.Now(), 520u);
    // A 0.1-second wait as the program spins it.
    const double deadline = p.TimeMs() * 0.001 + 0.1;
    // Taking the deadline read 520 and left the clock at 530, so the deadline is 0.62 s. The reads
    // from 530 to 610 lie before it, nine in all. Without auto-advance this loop would never end.
    int reads = 0;
    while (p.TimeMs() * 0.001 < deadline) ++reads;
    EXPECT_NEAR(reads, 9, 1);  // the last step may fall either side of the deadline in floating point
    // Wrapping while auto-advancing.
    p.SetTime(0xFFFFFFFAu);
    // This read answers 0xFFFFFFFA and then adds 10, which wraps round to 4.
    p.TimeMs();
    EXPECT_EQ(p.TimeMs(), 4u);
}

TEST(HeadlessRecords, MessageBoxesAndBeeps) {
    HeadlessPlatform p;
    EXPECT_EQ(p.MessageBox(kNoWindow, "Not enough colours", "", kMbSystemModal | kMbIconHand), kIdOk);
    // The answer set here replaces the default OK for the boxes that follow.
    p.SetMessageBoxAnswer(kIdNo);
    EXPECT_EQ(p.MessageBox(3, "Quit?", "Vintrel", kMbYesNo), kIdNo);
    ASSERT_EQ(p.MessageBoxes().size(), 2u);
    EXPECT_EQ(p.MessageBoxes()[0].text, "Not enough colours");
    EXPECT_EQ(p.MessageBoxes()[0].flags, 0x1010u);
    EXPECT_EQ(p.MessageBoxes()[1].owner, 3u);
    EXPECT_EQ(p.MessageBoxes()[1].caption, "Vintrel");
    EXPECT_TRUE(p.MessageBeep(0));
    EXPECT_TRUE(p.MessageBeep(0x30));
    EXPECT_EQ(p.Beeps(), (std::vector<std::uint32_t>{0, 0x30}));
}

// Reaches the callback through the user pointer given to TimeSetEvent, so it must outlive the
// timers that refer to it.
struct TimerLog {
    std::vector<std::uint32_t> fired;
    HeadlessPlatform* platform = nullptr;
    std::uint32_t killOnFire = 0;  // a timer that kills itself from its callback
};

void OnTimer(std::uint32_t id, void* user) {
    auto* log = static_cast<TimerLog*>(user);
    log->fired.push_back(id);
    // The firing is logged before the kill, so a timer's last call is still counted.
    if (id == log->killOnFire) log->platform->TimeKillEvent(id);
}

TEST(HeadlessTimers, FireOnDemandUntilKilled) {
    HeadlessPlatform p;
    TimerLog log{{}, &p, 0};
    const std::uint32_t a = p.TimeSetEvent(30, 20, &OnTimer, &log);
    const std::uint32_t b = p.TimeSetEvent(50, 0, &OnTimer, &log);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    EXPECT_EQ(p.Timers()[0].periodMs, 30u);
    EXPECT_EQ(p.Timers()[0].resolutionMs, 20u);
    EXPECT_EQ(p.FireTimers(), 2);
    EXPECT_EQ(log.fired, (std::vector<std::uint32_t>{a, b}));

    log.killOnFire = a;
    // Timer a removes itself in the middle of this round, and b must still get its turn. Both
    // count as fired; the next round finds only b.
    EXPECT_EQ(p.FireTimers(), 2);
    EXPECT_EQ(p.FireTimers(), 1);
    EXPECT_EQ(log.fired.back(), b);
    EXPECT_FALSE(p.TimeKillEvent(a));  // already gone
    EXPECT_TRUE(p.TimeKillEvent(b));
    EXPECT_EQ(p.LiveTimers(), 0);
    EXPECT_EQ(p.FireTimers(), 0);
    EXPECT_FALSE(p.TimeKillEvent(99));

    p.SetTimerCreationFails(true);
    // An id of 0 means that no timer was made, which is why a is checked against 0 above.
    EXPECT_EQ(p.TimeSetEvent(30, 20, &OnTimer, &log), 0u);
}

TEST(HeadlessVersions, SystemFilesAnswerFromTheTable) {
    HeadlessPlatform p;
    const std::string folder = p.GetSystemDirectory();
    ASSERT_FALSE(folder.empty());
    struct Case {
        const char* file;
        std::uint64_t version;
    } defaults[] = {
        {"DDRAW.DLL", MakeFileVersion(4, 6, 0, 318)},
        {"DSOUND.DLL", MakeFileVersion(4, 5, 0, 165)},
        {"DSOUND.VXD", MakeFileVersion(4, 5, 0, 165)},
        {"DDHELP.EXE", MakeFileVersion(4, 6, 0, 318)},
    };
    for (const Case& c : defaults) {
        const std::string path = folder + "\\" + c.file;
        EXPECT_TRUE(p.FileExists(path)) << c.file;
        EXPECT_EQ(p.GetFileVersion(path), c.version) << c.file;
    }
    // Either separator, any case.
    EXPECT_TRUE(p.FileExists(folder + "\\ddraw.dll"));
    EXPECT_TRUE(p.FileExists(folder + "/DDRAW.DLL"));
    EXPECT_FALSE(p.FileExists("C:\\ELSEWHERE\\DDRAW.DLL"));

    p.RemoveSystemFile("dsound.vxd");
    EXPECT_FALSE(p.FileExists(folder + "\\DSOUND.VXD"));
    // A version of 0 stands for a missing file as well as for one without version information, so
    // only FileExists can tell the two apart.
    EXPECT_EQ(p.GetFileVersion(folder + "\\DSOUND.VXD"), 0u);
    p.SetSystemFile("PLAIN.DLL", 0);  // present, without version information
    EXPECT_TRUE(p.FileExists(folder + "\\PLAIN.DLL"));
    EXPECT_EQ(p.GetFileVersion(folder + "\\PLAIN.DLL"), 0u);

    // The table holds bare file names, so its entries move along with the folder, and a trailing
    // separator does no harm.
    p.SetSystemDirectoryPath("D:\\SYS\\");
    EXPECT_TRUE(p.FileExists("D:\\SYS\\DDRAW.DLL"));
}

TEST(HeadlessPalette, SystemEntriesHaveBlackAndWhiteAtTheEnds) {
    HeadlessPlatform p;
    PaletteColor entries[256];
    p.GetSystemPaletteEntries(entries);
    EXPECT_EQ(entries[0].red + entries[0].green + entries[0].blue, 0);
    EXPECT_EQ(entries[255].red + entries[255].green + entries[255].blue, 3 * 255);
    PaletteColor mine[256] = {};
    mine[9] = {1, 2, 3, 0};
    p.SetSystemPalette(mine);
    p.GetSystemPaletteEntries(entries);
    EXPECT_EQ(entries[9].green, 2);
}

}  // namespace
