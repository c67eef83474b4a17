// Leaving the hub for an activity, and the line that welcomes the child back.
#include <string>

#include "engine/core/Random.h"
#include "game/framework/App.h"
#include "game/framework/ScreenMakers.h"
#include "game/shell/ActivitySelectScreen.h"

namespace {

// The activity's own welcome-back lines: the key's last digit is replaced by 1 to
// count. Screens not listed get no line.
struct ReturnLines {
    u16 fromScreenId;
    const char* key;
    u32 count;
};
constexpr ReturnLines kReturnLines[] = {{kScreenSentence, "ASABRtrn0", 2},
                                        {kScreenMusic, "ASMURtrn0", 2},
                                        {kScreenPuzzle, "ASTNRtrn0", 1},
                                        {kScreenCave, "ASCVRtrn0", 3},
                                        {kScreenRhythm, "ASTRRtrn0", 4}};
const char* const kGeneralReturn = "ASRtrn0";
constexpr u32 kGeneralReturnCount = 8;
const char* const kLeaveLine = "ASLeave0";
constexpr u32 kLeaveLineCount = 4;

// The key with its last character replaced by the digit 1 + rand(count).
std::string NumberedLine(const char* key, u32 count) {
    std::string line = key;
    line.back() = char('1' + RandomBelow(count));
    return line;
}

}  // namespace

void ActivitySelectScreen::Launch(i16 index) {
    if (inputEnabled) DisableInput();
    HideCursorAndStopHelp();
    launchIndex = index;
    // Only a hub with no line running draws for the leave line.
    if (lineState == kHubNoLine && RandomBelow(2) == 0) {
        const std::string line = NumberedLine(kLeaveLine, kLeaveLineCount);
        lineState = kHubLeaveLine;
        SayLine(line.c_str(), nullptr);
        return;
    }
    LaunchActivity();
}

void ActivitySelectScreen::LaunchActivity() {
    Screen* activity = MakeScreen(kActivityScreenIds[launchIndex]);
    if (!activity) return;
    FadeOut();
    TheApp()->ReplaceScreen(activity, 0);
}

void ActivitySelectScreen::PlayReturnLine() {
    for (const ReturnLines& own : kReturnLines) {
        if (own.fromScreenId != fromScreenId) continue;
        const std::string line =
            RandomBelow(4) == 0 ? NumberedLine(own.key, own.count) : NumberedLine(kGeneralReturn, kGeneralReturnCount);
        lineState = kHubWelcomeBack;
        SayLine(line.c_str(), nullptr);
        return;
    }
}
