/*
 * Runs the reward scene as a chain of events. Enter builds the sprites and starts the mentor's
 * pause; its end starts the first bonus line and the gesture timer, and the end of that voice
 * starts the second line, with bonusLineState carrying the place between them. The certificate
 * button opens the modal preview, which may lead to Print, and the back button fades to the hub.
 * Leave clears the pointers and frees what the screen itself owns.
 */
#include "game/shell/CertificateScreen.h"

#include "engine/core/Event.h"
#include "engine/core/RectTable.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/CertificatePreviewDialog.h"
#include "game/shell/CertificateTable.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u32 kDialogSlot = 110;
constexpr u32 kBackgroundSlot = 111;
constexpr u32 kButtonSlot = 112;
constexpr u32 kTelvoSlot = 113;
constexpr u32 kShipsSlot = 114;
// Enter loads these and Leave releases the same list. The certificate's palette is handled apart
// from them, because its file depends on the activity.
constexpr ScenePalette kPalettes[] = {{kShipsSlot, "AS_Ships.act"},
                                      {kTelvoSlot, "AS_Telvo.act"},
                                      {kButtonSlot, "AS_Cert_Button.act"},
                                      {kBackgroundSlot, "AS_Background.act"},
                                      {kDialogSlot, "UI_Certificate_screen.act"}};
constexpr u32 kGlowsSlot = 97;

constexpr u16 kMusicId = 24103;
constexpr u32 kRecentSounds = 4;
constexpr u16 kButtonClickSound = 3006;
constexpr u16 kShipsLastFrame = 1000;
constexpr u16 kCertificateGlowLayer = 1400;
constexpr u16 kInterfaceGlowLayer = 31995;
constexpr u8 kCertificateGlowLow = 4;
constexpr u8 kCertificateGlowHigh = 21;
constexpr u8 kInterfaceGlowLow = 16;
constexpr u8 kInterfaceGlowHigh = 32;
// Seconds from the start of the first line to the first gesture; after that the gesture event
// posts itself again every kGestureEvery seconds.
constexpr double kFirstGesture = 1.0;
constexpr double kGestureEvery = 2.0;
constexpr double kFadeSeconds = 0.5;
constexpr u8 kLineColour = 243;  // the green frame
constexpr Rect kWholeScreen{0, 0, 640, 480};
constexpr u32 kPreviewModalFont = 7;
constexpr u32 kPreviewFonts[] = {49, 50, 51, 52, 53, 54, 56};

constexpr u16 kSeqPause = 1;
constexpr u16 kSeqRest = 2;
constexpr u16 kSeqGesture = 3;
// {id, first, last, delay, mode, next, exit} records, each closed by 0xFFFF.
constexpr u16 kTelvoTable[] = {kSeqPause,   6, 6, 6, 1, kSeqRest,    6, kNoSequence,  // the pause before the lines
                               kSeqRest,    6, 6, 0, 1, kNoSequence, 6, kNoSequence,  // at rest
                               kSeqGesture, 7, 8, 0, 1, kSeqRest,    8, kNoSequence,  // a gesture
                               kNoSequence};
// The talking sprite needs no sequences of its own: it gets its frames from kTalkTable or from
// SetFrame.
constexpr u16 kEmptyTable[] = {kNoSequence};
// Holds kTalkRows times kTalkColumns frame numbers, here 6 times 2, so the two sizes must change
// together with the table.
constexpr i32 kTalkTable[] = {9, 9, 10, 15, 11, 16, 12, 17, 13, 18, 14, 19};
constexpr u32 kTalkColumns = 2;
constexpr u32 kTalkRows = 6;
constexpr u32 kSilentFrame = 9;

DrawableSprite* AddPicture(Stage* stage, const char* name, u32 slot, u16 layer) {
    auto* picture = new DrawableImage(FourCC("BMPC"), name);
    picture->SetPaletteSlot(slot);
    return stage->AddSprite(picture, 1, layer);
}

// Makes an animation that draws through its own palette slot; the ships and the mentor both use
// it.
AnimatedImage* RemappedAnimation(const char* name, u32 slot) {
    auto* image = new AnimatedImage(FourCC("ANMC"), name);
    image->SetPaletteSlot(slot);
    image->SetFrameBlitterNumber(kBlitterRleRemap);
    return image;
}

}  // namespace

CertificateScreen::CertificateScreen(u32 activityId) : activityId(activityId) {}

// The qualified call names this class's own Leave, as a destructor does not dispatch to a derived
// one. After an ordinary leave it returns at once, because the screen is no longer entered.
CertificateScreen::~CertificateScreen() { CertificateScreen::Leave(); }

u16 CertificateScreen::GetScreenId() { return kScreenHub; }

bool CertificateScreen::Contains(Point*) { return true; }

bool CertificateScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    return Screen::MouseDown(where, button, modifiers, clickCount);
}

void CertificateScreen::MouseMoved(Point* where) { Screen::MouseMoved(where); }

// The order matters: the sound list has to exist before AddScene hands it to the button, and the
// sprites have to be on the stage before FadeInScene draws it.
void CertificateScreen::Enter() {
    Screen::Enter();
    App* app = TheApp();
    app->PlayMusic(kMusicId, FourCC("SOUN"), "AS_Music.afc", nullptr);
    soundList = new SoundPlayList(soundManager, "AS_Sounds.txt", kRecentSounds);
    certificateRects = new RectTable("AS_Certificates.rct");
    LoadScenePalettes(kPalettes);
    stage->SetBackground(nullptr, 0, 0);
    stage->ResumeUpdates();
    AddScene();
    AddMentor();
    // An activity id without a row gets the first row's palette, which matches the pictures and
    // texts that the preview and the print then choose.
    const ScenePalette certificate{kCertificatePictureSlot, CertificateRowOf(u16(activityId)).palette};
    LoadScenePalettes({&certificate, 1});
    AddGlows();
    CreateStandardButtons(true, false);
    app->CrossFadeMusic();
    FadeInScene();
    SetAppCursor(NormalCursor);
}

// Layers 1, 2 and 3 set the ships between the city and the foreground.
void CertificateScreen::AddScene() {
    city = AddPicture(stage, "AS_Intro_City.bmc", kBackgroundSlot, 1);
    ships = new AnimSprite(RemappedAnimation("AS_Intro_Ships.amc", kShipsSlot), true, nullptr, 2);
    ships->Play(0, kShipsLastFrame, 0, kPlayLoop);
    stage->AddDrawable(ships, 1);
    foreground = AddPicture(stage, "AS_Intro_Background.bmc", kBackgroundSlot, 3);
    auto* button = new ImageButton(kCertificateButtonPressed, this, 0, FourCC("ANMC"), "AS_Cert_Button.amc");
    button->SetPaletteSlot(kButtonSlot);
    button->SetSounds(soundList, 0, 0, kButtonClickSound);
    AddItem(button);
}

// The body and the talking head share one image, which the screen keeps and deletes in Leave. The
// ships' image, by contrast, is not kept here.
void CertificateScreen::AddMentor() {
    mentorImage = RemappedAnimation("AS_Telvo_Intro.amc", kTelvoSlot);
    mentorBody = new SequenceSprite(kTelvoTable, mentorImage, false, nullptr, 1600);
    mentorBody->doneEvent.type = kCertificateTelvoDone;
    mentorBody->doneEvent.target = this;
    // The end of this pause sends kCertificateTelvoDone, which is what gets the bonus lines going,
    // so the event is aimed before the sequence starts.
    mentorBody->PlaySequence(kSeqPause);
    stage->AddDrawable(mentorBody, 1);
    mentorTalking =
        new TalkingSprite(kEmptyTable, mentorImage, false, nullptr, 1601, kTalkColumns, kTalkRows, kTalkTable);
    // The head holds the first frame of the talk table until a line is played.
    mentorTalking->SetFrame(kSilentFrame);
    stage->AddDrawable(mentorTalking, 1);
}

// The glow round the certificate starts at once and lasts until a button is pressed. The interface
// glow only gets its range here; ButtonPressed starts it after the preview.
void CertificateScreen::AddGlows() {
    auto* glowPicture = new DrawableImage(FourCC("BMPC"), "AS_Certificate_Glow.bmc");
    glowPicture->SetPaletteSlot(kGlowsSlot);
    certificateGlow = new GlowSprite(glowPicture, true, nullptr, kCertificateGlowLayer, false);
    certificateGlow->glow.low = kCertificateGlowLow;
    certificateGlow->glow.high = kCertificateGlowHigh;
    stage->AddDrawable(certificateGlow, 1);
    certificateGlow->StartGlow(1);
    interfaceGlow = new GlowAnimSprite(FourCC("ANMC"), "UI_Glows.amc", nullptr, kInterfaceGlowLayer);
    interfaceGlow->glow.low = kInterfaceGlowLow;
    interfaceGlow->glow.high = kInterfaceGlowHigh;
    stage->AddDrawable(interfaceGlow, 1);
}

// Draws the whole scene in one refresh first, so that the fade has only colours to change and not
// a picture to build up.
void CertificateScreen::FadeInScene() {
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
    if (Display* display = AppDisplay(); display && display->GetScreen()) display->GetScreen()->ClearDirtyRects();
    FadeIn(PaletteManager::ReadColours("AS_Background.act", nullptr).data(), kFadeSeconds);
}

// Screen sees each event first, and what it handles does not reach the switch.
bool CertificateScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    switch (event->type) {
        case kCertificateGesture:
            // The gesture sequence leads back to rest by itself through its next field. Posting
            // the event again keeps the gestures coming while the screen handles events.
            mentorBody->RequestSequence(kSeqGesture);
            PostToSelf(this, kCertificateGesture, kGestureEvery);
            return true;
        case kCertificateButtonPressed:
            ButtonPressed();
            return true;
        case kCertificateTelvoDone:
            MentorSequenceDone();
            return true;
        case kScreenVoiceEnded:
            LineEnded(event->ParamI32());
            return true;
        case kScreenBackPressed:
            BackPressed();
            return true;
        default:
            return false;
    }
}

// The caption is placed from the body's bounds, so mentorBody must exist. The sound returned by
// PlayVoice drives the mouth.
void CertificateScreen::SayBonusLine(const char* key) {
    AfcSound* line = PlayVoice(key, kLineColour, CaptionPosition(mentorBody->GetBounds()), kCaptionByOption);
    mentorTalking->StartTalking(line);
}

void CertificateScreen::MentorSequenceDone() {
    // Only the end of the pause may start the lines; without this check a finished gesture could
    // start them again.
    if (mentorBody->GetPlayingSequence() != kSeqPause) return;
    const u32 row = CertificateRowIndex(u16(activityId));
    // An odd state means that the first line is playing. Row 2, for example, gives 5, and
    // LineEnded gets the row back from it.
    bonusLineState = 2 * row + 1;
    SayBonusLine(kCertificateRows[row].firstLine);
    PostToSelf(this, kCertificateGesture, kFirstGesture);
}

// Moves from the first line to the second. State 5 is odd, so row (5 - 1) / 2 = 2 says its second
// line and the state becomes 6. When that ends, 6 is even and the state stays 0.
void CertificateScreen::LineEnded(i32 param) {
    // Other values of the parameter leave both the mouth and the state alone.
    if (param != -2) return;
    mentorTalking->StopTalking();
    const u32 state = bonusLineState;
    bonusLineState = 0;
    if (state % 2 == 0) return;
    const u32 row = (state - 1) / 2;
    SayBonusLine(kCertificateRows[row].secondLine);
    bonusLineState = state + 1;
}

// The voice, the mouth and the glow stop before the modal preview takes over.
void CertificateScreen::ButtonPressed() {
    StopVoice();
    mentorTalking->StopTalking();
    certificateGlow->StopGlow(1);
    // ShowPreview has deleted its dialog and ended the modal state by the time it returns, so
    // printing starts on the plain screen. The interface glow follows whether or not anything was
    // printed.
    if (ShowPreview()) Print();
    interfaceGlow->SetFrame(0);
    interfaceGlow->StartGlow(2);
}

void CertificateScreen::BackPressed() {
    // DisableInput below makes this test fail for a second press, so only one hub screen is
    // created.
    if (!inputEnabled) return;
    StopVoice();
    mentorTalking->StopTalking();
    certificateGlow->StopGlow(1);
    DisableInput();
    FadeOut();
    TheApp()->ReplaceScreen(new ActivitySelectScreen(kScreenHub, 1), 0);
}

// Screen::Leave comes first, while the mentor's image is still there for the sprites that draw
// with it. The sprite pointers are then only cleared; the table and the image are deleted, being
// the screen's own.
void CertificateScreen::Leave() {
    if (!IsEntered()) return;
    Screen::Leave();
    foreground = city = nullptr;
    ships = nullptr;
    mentorBody = nullptr;
    mentorTalking = nullptr;
    certificateGlow = nullptr;
    interfaceGlow = nullptr;
    delete certificateRects;
    certificateRects = nullptr;
    delete mentorImage;
    mentorImage = nullptr;
    ReleaseScenePalettes(kPalettes);
    // Releasing needs the slot and no file name, so the name is null.
    const ScenePalette certificate{kCertificatePictureSlot, nullptr};
    ReleaseScenePalettes({&certificate, 1});
}

// Sets up the dialog, runs it and takes everything down in the reverse order. The fonts are
// removed only after the dialog is deleted, because its texts are set in them.
bool CertificateScreen::ShowPreview() {
    const CertificateRow& row = CertificateRowOf(u16(activityId));
    BeginModal(kPreviewModalFont);
    App* app = TheApp();
    for (u32 font : kPreviewFonts) app->LoadFont(font);
    auto* dialog = new CertificatePreviewDialog("UI_Certificate.txt", 1, FourCC("BMPC"), "UI_Certificate_Screen.bmc",
                                                row.previewPicture);
    PrepareDialog(*dialog);
    dialog->SetPaletteSlot(kDialogSlot);
    // Items 1 and 2 are the dialog's buttons; they take the dialog's own palette slot, and an item
    // that is not there is passed over.
    for (u32 button : {1u, 2u}) {
        SetDialogItemLook(*dialog, button);
        if (Drawable* item = dialog->GetItem(button)) item->SetPaletteSlot(kDialogSlot);
    }
    // Pairs of dialog item and application string. Item 6 is left out because it shows the
    // player's name, which is not in the string list.
    const u32 texts[][2] = {{3, kCertificateHeading}, {4, row.textA}, {5, kCertificateAwardedTo},
                            {7, row.textB},           {8, row.textC}, {9, kCertificateClosing}};
    for (const auto& [item, text] : texts) SetDialogItemText(*dialog, item, text);
    // The cast gives null when the item is missing or is no caption, and then the name is simply
    // not set.
    if (auto* name = dynamic_cast<Caption*>(dialog->GetItem(6))) name->SetText(CurrentPlayerName().CStr());
    const u32 answer = RunDialog(*dialog);
    delete dialog;
    for (u32 font : kPreviewFonts) app->RemoveFont(font);
    EndModal(kPreviewModalFont);
    // Any answer but cancel counts as a wish to print.
    return answer != kDialogCancelEvent;
}
