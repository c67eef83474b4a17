/*
 * Draws a tick box with its label and creates one from an item list's record. The constructor and
 * SetText size the bounds from the picture, a space and the label, and Draw places the label by
 * the same BoxWidth, so text and bounds agree. The ticked state is held by the base class; Draw
 * only reads it to choose the picture's frame.
 */
#include "game/framework/CheckBoxHilite.h"

#include "engine/core/TextReader.h"
#include "engine/display/DisplayLink.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Font.h"
#include "game/framework/ItemKindSupport.h"

namespace {
constexpr u32 kPictureType = FourCC("ANMC");
}  // namespace

CheckBoxHilite::CheckBoxHilite(const Rect* rect, u32 itemNumber, const char* text, Font* labelFont, u8 colour,
                               const char* pictureName, bool ticked)
    : ToggleHilite(rect, itemNumber, nullptr, 0, ticked),
      picture(new AnimatedImage(kPictureType, pictureName)),
      font(labelFont),
      label(text ? text : ""),
      labelColour(colour) {
    // A zero edge means "work it out". With left 10, a picture 20 wide, a space of 5 and a label
    // of 60, right becomes 10 + 60 + 25 = 95. The picture must exist by now, since WidthFor
    // measures it.
    Rect r = bounds;
    if (r.bottom == 0 && font) r.bottom = i16(r.top + font->GetHeader().lineHeight);
    if (r.right == 0) r.right = i16(r.left + WidthFor(label));
    bounds = r;
}

CheckBoxHilite::~CheckBoxHilite() { delete picture; }

i32 CheckBoxHilite::BoxWidth() const {
    const Rect* p = picture->GetBounds();
    return (p->right - p->left) + SpaceWidth(font);
}

i32 CheckBoxHilite::WidthFor(const String& text) const { return TextWidthOf(font, text) + BoxWidth(); }

void CheckBoxHilite::SetText(const char* text) {
    label = text ? text : "";
    // The right edge is set anew even if the constructor was given a fixed one.
    bounds.right = i16(bounds.left + WidthFor(label));
}

bool CheckBoxHilite::Draw(DrawPort* port, const Rect* clip) {
    const Rect* p = picture->GetBounds();
    const i32 pictureHeight = p->bottom - p->top;
    // Centres the picture in the height: a box from 100 to 120 with a picture 12 high puts its top
    // at 104. It is moved at every draw, so it follows any change of the bounds.
    picture->MoveTo(bounds.left, i16(bounds.top + (bounds.bottom - bounds.top - pictureHeight) / 2));
    picture->SetFrame(on ? 1 : 0);
    picture->DrawClipped(port, clip, false);
    // Selected after the picture is drawn, so that only the label uses the text palette; slot 0 is
    // selected again before returning.
    SelectDisplayPalette(kTextPaletteSlot);
    Rect text = bounds;
    text.left = i16(text.left + BoxWidth());
    DrawLabel(font, port, text, label, labelColour, kJustifyStart, clip);
    SelectDisplayPalette(0);
    return true;
}

Drawable* CheckBoxHilite::Create(u32 itemNumber, const Rect* rect, TextReader* reader) {
    String pictureName, text;
    u32 fontNumber = 0;
    bool ticked = false;
    u8 colour = 0;
    // The order of the reads is the order of the fields in the record. The first failed read stops
    // the rest, and no item is made.
    if (!reader || reader->ReadString(&pictureName) != 0 || reader->ReadString(&text) != 0 ||
        reader->ReadUInt32(&fontNumber) != 0 || reader->ReadBool(&ticked) != 0 || reader->ReadUInt8(&colour) != 0) {
        return nullptr;
    }
    // The font is looked up before anything is allocated, so an unknown number leaves nothing to
    // free.
    Font* font = FindItemFont(fontNumber);
    if (!font) return nullptr;
    return RegisterWithDispatcher(
        new CheckBoxHilite(rect, itemNumber, text.CStr(), font, colour, pictureName.CStr(), ticked));
}

void CheckBoxHilite::SetBlitter(Blitter* blitter) { picture->SetFrameBlitter(blitter); }
