// The title's dialogs, built over the title's stage and run once their sweep and
// panel have played: New Player, Remove Player, Options and Quit.
#include "engine/core/ByteOrder.h"
#include "engine/core/Event.h"
#include "engine/core/StringList.h"
#include "engine/display/Display.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/EditText.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/AlphaDialog.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/CheckBoxHilite.h"
#include "game/framework/PrefsFile.h"
#include "game/framework/SliderHilite.h"
#include "game/shell/NewPlayerDialog.h"
#include "game/shell/TitleScreen.h"

namespace {

constexpr u32 kDialogId = 1;
constexpr u32 kPictureType = FourCC("BMPC");
constexpr u32 kNameTitleString = 120;
constexpr u32 kNamePromptString = 155;
constexpr u32 kCreateString = 177;
constexpr u32 kCancelString = 153;
constexpr u32 kFieldSlot = 99;
constexpr u8 kFieldText = 97;
constexpr u8 kFieldBackground = 247;
constexpr u8 kFieldSelection = 97;

constexpr u32 kRemoveYesItem = 4;
constexpr u32 kRemoveQuestionItem = 6;
constexpr u32 kYesString = 156;
constexpr u32 kNoString = 157;
constexpr u32 kRemoveHeadingString = 126;
constexpr u32 kRemoveQuestionString = 159;

constexpr u32 kVolumeItem = 4;
constexpr u32 kBrightnessItem = 5;
constexpr u32 kSubtitlesItem = 6;
constexpr u32 kOkString = 154;
constexpr u32 kOptionsHeadingString = 124;
constexpr u32 kSubtitlesString = 162;
constexpr u32 kVolumeLabelString = 160;
constexpr u32 kBrightnessLabelString = 161;

constexpr u32 kVolumeKey = FourCC("VOLU");
constexpr u32 kBrightnessKey = FourCC("BRIT");
constexpr u32 kSubtitlesKey = FourCC("SUBT");
constexpr u32 kDefaultVolume = 10;
constexpr u32 kDefaultBrightness = 5;
constexpr u16 kSliderSound = 3015;
constexpr Rect kWholeScreen{0, 0, 640, 480};

void SetButtonLook(AlphaDialog& dialog, u32 item, u32 caption) {
    Screen::SetDialogItemLook(dialog, item);
    Screen::SetDialogButtonText(dialog, item, caption);
}

// Null when the item is missing or is not a slider; callers skip it then.
SliderHilite* SliderItem(Dialog& dialog, u32 item) { return dynamic_cast<SliderHilite*>(dialog.GetItem(item)); }

// Brightness 5, the default, gives level 1.0; 0 gives 0.5 and 10 gives 1.5.
double FadeLevelFor(u32 brightness) { return (double(brightness) + 5.0) * 0.1; }

void SetMasterVolume(u32 volume) {
    App* app = TheApp();
    if (app && app->soundChannels) app->soundChannels->SetMasterVolume(i16(volume));
}

void SetFadeLevel(double level) {
    if (Display* display = AppDisplay()) display->SetFadeLevel(level);
}

// The slider's value through the limits of its kind's range, not its own setter's,
// which keeps the value below the maximum.
void SetSliderValue(Dialog& dialog, u32 item, u32 value) {
    SliderHilite* slider = SliderItem(dialog, item);
    if (!slider) return;
    // The qualified call skips any override in SliderHilite, so the thumb has to be placed
    // separately.
    slider->RangeItem::SetValue(i32(value));
    slider->PositionThumb();
}

}  // namespace

// Shows the refusal NewPlayerDialog sends: data picks the message string, and param points at the
// typed name, which fills the message's '0' parameter. That pointer holds only during this call.
// The stage is redrawn once the message has closed.
void TitleScreen::ShowRefusedName(const Event& event) {
    String message = AppString(u32(event.data));
    message.ReplaceParam(reinterpret_cast<const char*>(event.param), '0');
    ShowMessageDialog(AppString(kNameTitleString).CStr(), message.CStr());
    if (stage) stage->Refresh(1);
}

// The order matters: the font load comes first and drops any earlier dialog, PrepareTitleDialog
// takes the new one before its items are dressed, and StartTitleDialog comes last, because its
// sweep leads to the panel and then to the run.
void TitleScreen::OpenNewPlayerDialog() {
    StopIntroVoice();
    LoadTitleDialogFont(kNewPlayerDialog);
    auto* dialog = new NewPlayerDialog(this);
    PrepareTitleDialog(dialog);
    dialog->SetUp();
    SetButtonLook(*dialog, 1, kCreateString);
    SetButtonLook(*dialog, 2, kCancelString);
    SetDialogItemText(*dialog, 3, kNameTitleString);
    SetDialogItemText(*dialog, 4, kNamePromptString);
    if (auto* field = dynamic_cast<EditText*>(dialog->GetItem(kNameFieldItem))) {
        field->SetPaletteSlot(kFieldSlot);
        field->SetTextColor(kFieldText, kFieldBackground, kFieldSelection, false);
    }
    StartTitleDialog();
}

void TitleScreen::OpenRemovePlayerDialog(const char* name) {
    StopIntroVoice();
    // The name is kept in the title because PanelEnded deletes the player only after the panel has
    // closed, when the dialog is gone; null becomes an empty name.
    nameToRemove = name ? name : "";
    LoadTitleDialogFont(kRemovePlayerDialog);
    auto* dialog = new AlphaDialog("TS_Remove.txt", kDialogId, kPictureType, "TS_ReMo_BG.bmc");
    PrepareTitleDialog(dialog);
    SetButtonLook(*dialog, kRemoveYesItem, kYesString);
    SetButtonLook(*dialog, 2, kNoString);
    SetDialogItemText(*dialog, 5, kRemoveHeadingString);
    if (auto* question = dynamic_cast<Caption*>(dialog->GetItem(kRemoveQuestionItem))) {
        String text = AppString(kRemoveQuestionString);
        text.ReplaceParam(nameToRemove.c_str(), '0');
        question->SetText(text);
    }
    // Item 4 answers yes as item 1 does in the other dialogs.
    if (auto* yes = dynamic_cast<Hilite*>(dialog->GetItem(kRemoveYesItem))) {
        // RunTitleDialog compares the result with kDialogAcceptEvent, so the yes button has to
        // send that command to count as accepted.
        yes->command.type = kDialogAcceptEvent;
        yes->command.SetParam(kDialogId);
    }
    StartTitleDialog();
}

// Only texts and looks are set here; the slider values and the subtitle box wait for
// PrepareOptionsRun, which reads the stored options just before the dialog runs.
void TitleScreen::OpenOptionsDialog() {
    LoadTitleDialogFont(kOptionsDialog);
    auto* dialog = new AlphaDialog("XX_Options.txt", kDialogId, kPictureType, "TS_Options_BG.bmc");
    PrepareTitleDialog(dialog);
    SetButtonLook(*dialog, 1, kOkString);
    SetButtonLook(*dialog, 2, kCancelString);
    SetDialogItemLook(*dialog, kSubtitlesItem);
    SetDialogItemText(*dialog, 3, kOptionsHeadingString);
    SetDialogItemText(*dialog, 7, kVolumeLabelString);
    SetDialogItemText(*dialog, 8, kBrightnessLabelString);
    if (auto* box = dynamic_cast<CheckBoxHilite*>(dialog->GetItem(kSubtitlesItem))) {
        box->SetText(AppString(kSubtitlesString).CStr());
    }
    StartTitleDialog();
}

void TitleScreen::OpenQuitDialog() {
    StopIntroVoice();
    LoadTitleDialogFont(kQuitDialog);
    PrepareTitleDialog(BuildQuitDialog());
    StartTitleDialog();
}

// RunTitleDialog calls this before RunDialog, and currentDialog must be set. Each slider sends its
// moves to the title under its own event type, by which SliderMoved tells them apart. Without an
// app the defaults 10 and 5 are used.
void TitleScreen::PrepareOptionsRun() {
    App* app = TheApp();
    const struct {
        u32 item;
        u32 command;
        u32 key;
        u32 fallback;
    } sliders[] = {{kVolumeItem, kTitleVolumeMoved, kVolumeKey, kDefaultVolume},
                   {kBrightnessItem, kTitleBrightnessMoved, kBrightnessKey, kDefaultBrightness}};
    for (const auto& s : sliders) {
        SliderHilite* slider = SliderItem(*currentDialog, s.item);
        if (!slider) continue;
        slider->command.type = s.command;
        slider->receiver = this;
        SetSliderValue(*currentDialog, s.item, app ? app->ReadOptionLevel(s.key, s.fallback) : s.fallback);
    }
    if (auto* box = dynamic_cast<CheckBoxHilite*>(currentDialog->GetItem(kSubtitlesItem))) {
        u8 subtitles = 0;
        // Any result but 0 from Get counts as no stored choice and leaves the box off.
        if (app && app->options && app->options->Get(kSubtitlesKey, &subtitles, 1) != 0) subtitles = 0;
        box->on = subtitles != 0;
    }
}

// Runs before the dialog is deleted, since it reads the controls. Slider moves already took effect
// through SliderMoved, so accepting only stores them, while cancelling puts the stored levels
// back.
void TitleScreen::FinishOptionsRun(bool accepted) {
    App* app = TheApp();
    if (!app) return;
    if (!accepted) {
        // Slider moves are undone from the stored records.
        SetFadeLevel(FadeLevelFor(app->ReadOptionLevel(kBrightnessKey, kDefaultBrightness)));
        // A stored level counts in tenths: 10 becomes master volume 100 and 7 becomes 70.
        SetMasterVolume(app->ReadOptionLevel(kVolumeKey, kDefaultVolume) * 100 / 10);
        return;
    }
    if (!app->options) return;
    auto* box = dynamic_cast<CheckBoxHilite*>(currentDialog->GetItem(kSubtitlesItem));
    // A missing box is stored as off, while a missing slider keeps its old record.
    const u8 subtitles = box && box->on ? 1 : 0;
    app->options->Put(kSubtitlesKey, &subtitles, 1);
    for (u32 item : {kBrightnessItem, kVolumeItem}) {
        SliderHilite* slider = SliderItem(*currentDialog, item);
        if (!slider) continue;
        u8 value[4];
        // Levels are stored as four bytes, lowest first, whatever the machine's order: 10 becomes
        // 0A 00 00 00.
        StoreLE32(value, u32(slider->value));
        app->options->Put(item == kVolumeItem ? kVolumeKey : kBrightnessKey, value, sizeof value);
    }
    app->options->Save(true);
}

// Applies a move at once, so the player hears or sees it before accepting. A move that arrives
// with no current dialog is ignored.
void TitleScreen::SliderMoved(const Event& event) {
    SliderHilite* slider =
        currentDialog ? SliderItem(*currentDialog, event.type == kTitleVolumeMoved ? kVolumeItem : kBrightnessItem)
                      : nullptr;
    if (!slider) return;
    // On a range of 0 to 10 the value 7 gives volume 70. The sound starts after the change, so it
    // plays at the new level.
    if (event.type == kTitleVolumeMoved) {
        // A range of no width sets nothing rather than divide by zero.
        if (slider->max > slider->min) SetMasterVolume(u32(slider->value * 100 / (slider->max - slider->min)));
        PlayTitleSound(kSliderSound);
        return;
    }
    PlayTitleSound(kSliderSound);
    SetFadeLevel(FadeLevelFor(u32(slider->value)));
    if (!stage) return;
    // The full screen is redrawn so that the new level also shows on parts that did not change.
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
}
