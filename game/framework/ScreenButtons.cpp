// The buttons every screen may show at the interface layer: help (a talking face with
// a tip to its right), back (an arrow whose tip unrolls to its left) and the
// certificate button; and items a screen adds whose events carry their own number.
#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/String.h"
#include "engine/core/StringList.h"
#include "engine/display/ResourceImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/AppStrings.h"
#include "game/framework/HelpButton.h"
#include "game/framework/RolloverTip.h"
#include "game/framework/Screen.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TipButton.h"

namespace {

constexpr u16 kHelpTipString = 149;
constexpr u16 kCertificateTipString = 150;
constexpr u16 kBackTipString = 151;
constexpr u32 kTipFont = 39;
constexpr u32 kBackButtonItem = 10000;
constexpr u32 kCertificatePaletteSlot = 94;
constexpr u16 kBackClickSound = 9;
constexpr u16 kCertificateClickSound = 8;

Font* TipFont() { return gApplication ? gApplication->GetFont(kTipFont) : nullptr; }

// The item takes input on the screen's dispatcher (current since Enter) and sends
// events of the given type.
void Register(Hilite* item, u32 eventType) {
    if (gApplication && gApplication->dispatcher) gApplication->dispatcher->AddHandler(item);
    item->command.type = eventType;
}

}  // namespace

void Screen::CreateStandardButtons(bool back, bool help) {
    if (!stage) return;
    if (help) CreateHelpButton();
    if (back) CreateBackButton();
}

void Screen::CreateHelpButton() {
    auto* button = new HelpButton(kHelpButtonItem, this, HelpButtonFace);
    Register(button, kScreenHelpPressed);
    button->SetStage(stage);
    helpButton = new HelpButtonSprite(button);
    stage->AddDrawable(helpButton, 1);
    const Rect r = *helpButton->GetBounds();
    const Point anchor{i16(r.right + 1), i16((r.top + r.bottom) / 2)};
    const String text = AppString(kHelpTipString);
    helpTip = new RolloverTip(anchor, kTipRight, text.CStr(), RolloverLeftCap, RolloverRightCap, RolloverMiddle,
                              TipFont(), kTipLayer, 0);
    helpTip->SetPaletteSlot(kTipPaletteSlot);
    stage->AddDrawable(helpTip, 1);
}

void Screen::CreateBackButton() {
    const String text = AppString(kBackTipString);
    auto* button = new TipButton(kBackButtonItem, this, 0, BackArrowFace, text.CStr(), TipFont(), kTipLeft,
                                 RolloverLeftCap, RolloverMiddle, RolloverRightCap);
    Register(button, kScreenBackPressed);
    button->SetSounds(InterfaceSounds, 0, 0, kBackClickSound);
    backButton = stage->AddSpriteFor(button, 1, kStandardButtonLayer);
}

void Screen::CreateCertificateButton() {
    if (certificateButton || !stage) return;
    const String text = AppString(kCertificateTipString);
    auto* button = new TipButton(kBackButtonItem, this, 0, FourCC("ANMC"), "UI_Cert_Button.amc", text.CStr(), TipFont(),
                                 kTipRight, RolloverLeftCap, RolloverMiddle, RolloverRightCap);
    Register(button, kScreenCertificatePressed);
    button->SetPaletteSlot(kCertificatePaletteSlot);
    button->SetSounds(InterfaceSounds, 0, 0, kCertificateClickSound);
    certificateButton = stage->AddSpriteFor(button, 1, kStandardButtonLayer);
}

void Screen::ShowBackButton() {
    if (backButton && !backButton->IsShown()) backButton->Show(true);
}

void Screen::HideBackButton() {
    if (backButton && backButton->IsShown()) backButton->Hide(true);
}

DrawableSprite* Screen::AddItem(Hilite* item) {
    if (!item) return nullptr;
    if (!stage) {
        delete item;  // the screen took it over, and there is nowhere to put it
        return nullptr;
    }
    const u32 number = item->command.ParamU32();
    Register(item, number);
    return stage->AddSpriteFor(item, 1, u16(number));
}
