// The puzzle screen's spoken lines: the introductions chained one after another, the
// reminders while the child has not picked a puzzle, the idle and encouraging lines
// on the puzzle view, the pictures' own lines, and help for the item under the pointer.
#include <array>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/puzzle/TNScreen.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/TangramPiece.h"
#include "game/shell/SceneSupport.h"

namespace {

// The first key is stored when the first introduction has run to its end, and the second is
// removed at the same moment. The third marks the solved view's introduction as heard.
constexpr u32 kBeenHereKey = FourCC("TGBT");
constexpr u32 kFirstTimeKey = FourCC("TNFT");
constexpr u32 kSolvedIntroKey = FourCC("TGBS");

constexpr u8 kLineColour = 245;
constexpr u8 kPinkColour = 242;
constexpr i32 kGlowStep = 2;

// These waits are in seconds.
constexpr double kFirstReminder = 20.0;
constexpr double kReminderWait = 20.0;
constexpr double kNextReminder = 40.0;
constexpr double kIdleInterval = 60.0;

// voiceState says which line is being spoken, and 0 means none. The nine pairs take states 37 to
// 54, two each, which ends just below the picture state 55. Changing the number of pairs therefore
// moves into that state.
constexpr u32 kIdleState = 33;
constexpr u32 kSingleEncouragement = 36;
constexpr u32 kFirstPairState = 37;  // pair m's first line is 35 + 2m
// The 23 single lines and 9 pairs add up to the 32 choices MaybeEncourage draws from.
constexpr u32 kPairs = 9;
constexpr u32 kSingleLines = 23;
constexpr u32 kPictureState = 55;

constexpr std::array<const char*, 10> kIdleLines = {"TNMove1", "TNMove2", "TNMove3", "TNMove4", "TNMove5",
                                                    "TNTime1", "TNTime2", "TNTime3", "TNTime4", "TNTime5"};
constexpr std::array<const char*, kPairs> kPairFirst = {"TNEnc1a", "TNEnc2a", "TNEnc3a", "TNEnc4a", "TNEnc5a",
                                                        "TNEnc6a", "TNEnc7a", "TNEnc8a", "TNEnc9a"};
constexpr std::array<const char*, kPairs> kPairSecond = {"TNEnc1b", "TNEnc2b", "TNEnc3b", "TNEnc4b", "TNEnc5b",
                                                         "TNEnc6b", "TNEnc7b", "TNEnc8b", "TNEnc9b"};

// Pairs 6 to 8 start in the other voice's colour from the rest.
bool PairStartsPink(u32 m) { return m <= 5 || m == 9; }

// The spoken line of each puzzle's finished picture; null for the five without one.
constexpr std::array<const char*, kPuzzleCount> kPictureLines = {
    "TNPix17", "TNPix08", "TNPix35", "TNPix37", "TNPix09", nullptr,   "TNPix01", "TNPix07", "TNShip2", "TNPix02",
    "TNPix26", nullptr,   "TNPix33", "TNPix40", "TNPix34", nullptr,   nullptr,   "TNPix31", "TNPix10", "TNPix28",
    "TNPix39", "TNPix19", "TNPix20", "TNPix24", "TNPix18", "TNPix14", "TNPix21", "TNPix23", "TNPix22", nullptr,
    "TNPix27", "TNPix32", "TNFem1",  "TNPix05", "TNPix16", "TNPix12", "TNPix38", "TNPix11", "TNPix03", "TNPix15"};

// There may be no app or no player file. PlayerHas then answers false, as for a player who has
// heard nothing.
PlayerDataFile* Player() { return TheApp() ? TheApp()->playerFile : nullptr; }
bool PlayerHas(u32 key) { return Player() && Player()->Has(key); }

bool Shown(Sprite* s) { return s && s->IsShown(); }
bool Hits(Sprite* s, Point* where) { return Shown(s) && s->HitTest(where); }

}  // namespace

// An index past the table gives null, the same answer as for a puzzle without a line.
const char* TNScreen::PictureLineOf(u32 index) { return index < kPuzzleCount ? kPictureLines[index] : nullptr; }

// Sets the state along with the line, since VoiceDone has nothing else to tell which line has
// ended.
void TNScreen::PlayIntroLine(u32 state, const char* key) {
    voiceState = state;
    PlayVoice(key, kTNIntroColour, kTNIntroCaption, kCaptionByOption);
}

// Speaks a line about the item that the glow points out, with the caption placed by the glow's
// bounds, or at the usual place when there is no glow. A negative frame keeps the glow where it
// is, and start is false when it is already running: state 5 passes -1 and false to go on with the
// glow that state 4 began.
void TNScreen::PlayAtGlow(u32 state, const char* key, i32 frame, bool start) {
    if (glow) {
        if (frame >= 0) glow->SetFrame(u32(frame));
        if (start) glow->StartGlow(kGlowStep);
    }
    voiceState = state;
    PlayVoice(key, kTNIntroColour, glow ? CaptionPosition(glow->GetVisibleBounds()) : CaptionPosition(kTNIntroCaption),
              kCaptionByOption);
}

void TNScreen::StopGlow() {
    if (glow) glow->StopGlow();
}

void TNScreen::IntroductionEnds() {
    StopGlow();
    PlayIntroLine(7, "TNIntro6");
}

// The chain of lines: each case is the line that has just ended and starts its successor. The
// opening runs 3, 4, 5, 6, 7, a reminder 7, 8, 9, the puzzle view 10 to 14, the solved view 16 to
// 19, and the print chooser 34, 35. Events with a parameter other than -2 are ignored.
void TNScreen::VoiceDone(Event* event) {
    if (event->ParamI32() != -2) return;
    const u32 s = voiceState;
    // Cleared before the switch, so a line without a successor leaves 0. The idle, encouraging and
    // reminder lines wait for that value before they speak.
    voiceState = 0;
    switch (s) {
        case 3:
            if (firstVisits) {
                PlayAtGlow(4, "TNIntro3", 0, true);
            } else {
                PlayIntroLine(7, "TNIntro6");
            }
            return;
        case 4:
            if (PlayerHas(kBeenHereKey)) {
                IntroductionEnds();
            } else {
                PlayAtGlow(5, "TNIntro4", -1, false);
            }
            return;
        case 5:
            PlayAtGlow(6, "TNIntro5", -1, false);
            return;
        case 6:
            IntroductionEnds();
            return;
        case 7:
            if (reminderIntro) {
                PlayAtGlow(8, "TNIntro7", 7, true);
            } else {
                ArmReminder(kFirstReminder);
                if (PlayerDataFile* player = Player()) {
                    player->Remove(kFirstTimeKey);
                    player->Put(kBeenHereKey, nullptr, 0);
                }
            }
            return;
        case 8:
            PlayAtGlow(9, "TNIntro8", 6, false);
            return;
        case 9:
            StopGlow();
            reminderIntro = 0;
            ArmReminder(kNextReminder);
            return;
        case 10:
            PlayIntroLine(11, "TNIntro11");
            return;
        case 11:
            PlayIntroLine(12, "TNIntro12");
            return;
        case 12:
            PlayIntroLine(13, "TNIntro13");
            return;
        case 13:
            PlayAtGlow(14, "TNIntro14", 1, true);
            return;
        case 16:
            PlayAtGlow(17, "TNIntro21", 2, true);
            return;
        case 17:
            PlayAtGlow(18, "TNIntro22", 3, false);
            return;
        case 18:
            PlayAtGlow(19, "TNIntro23", 1, false);
            return;
        // These are the last lines of their chains, so just the glow is left to end.
        case 14:
        case 19:
        case 35:
            StopGlow();
            return;
        case 34:
            if (glow) glow->SetFrame(5);
            voiceState = 35;
            PlayVoice("TNPrnt2", kLineColour,
                      blackWhitePrintButton ? CaptionPosition(blackWhitePrintButton->GetVisibleBounds())
                                            : CaptionPosition(kTNIntroCaption),
                      kCaptionByOption);
            return;
        case kPictureState:
            // The solved view's introduction waits for the picture's own line, so the two never
            // overlap.
            StartSolvedIntro();
            return;
        default:
            break;
    }
    // Only the first line of a pair has a follower. State 41 is 4 past 37, an even distance, so m
    // is 3, the state becomes 42 and "TNEnc3b" answers "TNEnc3a". When 42 ends the distance is 5
    // and the pair is over.
    if (s >= kFirstPairState && s < kFirstPairState + 2 * kPairs && (s - kFirstPairState) % 2 == 0) {
        const u32 m = (s - kFirstPairState) / 2 + 1;
        voiceState = s + 1;
        // The answer takes the colour that the first line did not have.
        PlayVoice(kPairSecond[m - 1], PairStartsPink(m) ? kLineColour : kPinkColour, 0, kCaptionByOption);
    }
}

// The solved view's introduction comes once, the first time a player sees a picture.
void TNScreen::StartSolvedIntro() {
    PlayerDataFile* player = Player();
    if (!player || player->Has(kSolvedIntroKey)) return;
    // Stored before the first line plays, so leaving the view early does not bring the
    // introduction back.
    player->Put(kSolvedIntroKey, nullptr, 0);
    PlayIntroLine(16, "TNIntro20");
}

// Some pictures have no line. For those the solved introduction is tried at once, where otherwise
// VoiceDone tries it after state 55.
void TNScreen::PlayPictureLine() {
    if (const char* line = PictureLineOf(current)) {
        voiceState = kPictureState;
        PlayVoice(line, kLineColour, kTNIntroCaption, kCaptionByOption);
        return;
    }
    StartSolvedIntro();
}

// Speaks on one call in five, and never over another line. The 32 choices are equally likely: 1 to
// 23 are single lines and 24 to 32 are pairs.
void TNScreen::MaybeEncourage() {
    if (voiceState != 0) return;
    if (RandomBelow(5) != 0) return;
    const u32 n = RandomBelow(32) + 1;
    if (n <= kSingleLines) {
        char key[] = "TNEnc00";
        // Writes over the two digits after "TNEnc", with the zero byte as the third character: 7
        // gives "TNEnc07".
        std::snprintf(key + 5, 3, "%02u", n);
        voiceState = kSingleEncouragement;
        PlayVoice(key, n >= 11 && n <= 20 ? kPinkColour : kLineColour, 0, kCaptionByOption);
        return;
    }
    // A draw of 24 gives pair 1 and state 37, and a draw of 32 gives pair 9 and state 53.
    // VoiceDone turns the state back into the pair to find its second line.
    const u32 m = n - kSingleLines;
    voiceState = kFirstPairState + 2 * (m - 1);
    PlayVoice(kPairFirst[m - 1], PairStartsPink(m) ? kPinkColour : kLineColour, 0, kCaptionByOption);
}

void TNScreen::ArmReminder(double seconds) { reminderTimer = PostToSelf(this, kTNReminder, seconds); }

// Runs when the reminder timer fires. If reminders are off or input is disabled, it ends without
// setting another. If help is on or a line is playing, it tries again 20 seconds later.
void TNScreen::Remind() {
    reminderTimer = 0;
    if (!reminderArmed || !inputEnabled) return;
    if (helpMode || voiceState != 0) {
        ArmReminder(kReminderWait);
        return;
    }
    reminderIntro = 1;
    PlayIntroLine(7, "TNIntro6");
}

// Speaks if the child has done nothing since the last tick and no line is playing. Clearing
// childActed at the end starts a new stretch: an action 10 seconds into the puzzle keeps the tick
// at 20 quiet, and the one at 80 speaks if nothing has happened since. A tick that finds the
// screen busy or in another view does not post the next.
void TNScreen::IdleTick() {
    idleTimer = 0;
    if (IsBusy() || view != kTNPuzzleView) return;
    if (childActed == 0 && voiceState == 0) {
        voiceState = kIdleState;
        PlayVoice(kIdleLines[RandomBelow(u32(kIdleLines.size()))], kLineColour, kTNIntroCaption, kCaptionByOption);
    }
    idleTimer = PostToSelf(this, kTNIdle, kIdleInterval);
    childActed = 0;
}

void TNScreen::ClickOnPicture(Point* where) {
    // A click during a line is ignored, so repeated clicks don't restart the picture's line.
    if (voiceState == 0 && solvedPicture && solvedPicture->HitTest(where)) PlayPictureLine();
}

bool TNScreen::HelpForItemAt(Point* where) { return Help(where); }

// The base screen's own items come first, then those of the current view. The result tells whether
// an item was found under the pointer.
bool TNScreen::Help(Point* where) {
    if (Screen::HelpForItemAt(where)) return true;
    if (IsBusy()) return false;
    switch (view) {
        case kTNThumbnailView:
            return ThumbnailViewHelp(where);
        case kTNPuzzleView:
            return PuzzleViewHelp(where);
        case kTNSolvedView:
            return SolvedViewHelp(where);
        default:
            return false;
    }
}

void TNScreen::ShowHelpFor(const char* key, const Rect* rect) {
    // Without the voice table the caption has no text, but the key is still passed on.
    ShowHelpCaption(VoiceLines ? VoiceLines->GetText(key) : nullptr, key, rect);
}

bool TNScreen::ThumbnailViewHelp(Point* where) {
    if (Hits(levelMark, where) || Hits(levelBackground, where)) {
        ShowHelpFor("TNHLevl", levelBackground->GetBounds());
        return true;
    }
    // A caption across the top keeps the pages of thumbnails clear.
    static constexpr Rect kThumbnailCaption{0, 0, 640, 1};
    static constexpr u16 kBelowFrame = 31890;
    // Thumbnails are recognised by layer: the drawable found under the pointer counts if its layer
    // is in the thumbnails' range, so there is no need to test each button.
    Sprite* top = stage->FindDrawableAt(where, 0, kBelowFrame);
    if (top && top->GetLayer() >= i16(kTNFirstThumbnail) && top->GetLayer() <= i16(kTNLastThumbnail + 1)) {
        ShowHelpFor("TNHThum", &kThumbnailCaption);
        return true;
    }
    return false;
}

bool TNScreen::PuzzleViewHelp(Point* where) {
    static constexpr Rect kOutlineCaption{0, 0, 640, 50};
    // The outline is asked before the pieces, so where a piece lies on the outline the help is
    // about the outline.
    if (outline && outline->HitTest(where)) {
        ShowHelpFor("TNHTang", &kOutlineCaption);
        return true;
    }
    for (TangramPiece* piece : pieces) {
        if (!piece->HitTest(where)) continue;
        static constexpr std::array<const char*, 3> kKindLines = {"TNHTria", "TNHSqua", "TNHPara"};
        const auto kind = u32(piece->GetKind());
        // A piece of a kind outside the table shows no caption but still ends the search, because
        // something was found.
        if (kind < kKindLines.size()) ShowHelpFor(kKindLines[kind], piece->GetBounds());
        return true;
    }
    if (Hits(puzzleIndexButton, where)) {
        // The help reuses the lines the introductions speak about the same buttons, here and in
        // SolvedViewHelp.
        ShowHelpFor("TNIntro14", puzzleIndexButton->GetBounds());
        return true;
    }
    return false;
}

bool TNScreen::SolvedViewHelp(Point* where) {
    // Built anew for each call from the current pointers. Hits passes over null and hidden items,
    // so the two print buttons answer only while they are shown.
    const std::array<std::pair<DrawableSprite*, const char*>, 5> items = {{{replayButton, "TNIntro22"},
                                                                           {printButton, "TNIntro21"},
                                                                           {solvedIndexButton, "TNIntro23"},
                                                                           {colourPrintButton, "TNHPrnC"},
                                                                           {blackWhitePrintButton, "TNHPrnB"}}};
    for (const auto& [item, key] : items) {
        if (!Hits(item, where)) continue;
        ShowHelpFor(key, item->GetBounds());
        return true;
    }
    return false;
}
