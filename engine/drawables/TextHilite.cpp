/*
 * Keeps a caption in step with a clickable item and lets the item's state choose its colour. Draw
 * and HitTest both copy the item's rectangle to the caption first, so code that moves the item
 * need not tell the caption. HitTest wraps the text afresh and narrows the rectangle to the lines
 * it gets.
 */
#include "engine/drawables/TextHilite.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TextReader.h"
#include "engine/drawables/Caption.h"

namespace {
constexpr u32 kLineTableSize = 50;
constexpr u32 kAllWords = 90000000;

// A caption whose colour can change without its immediate redraw.
class StateCaption : public Caption {
  public:
    using Caption::Caption;
    // While quiet_ is set this answers true without drawing, so a redraw started by SetTextColor
    // ends here.
    bool DrawToScreen(bool flush, const Rect* clip, bool markDirty) override {
        return quiet_ || Caption::DrawToScreen(flush, clip, markDirty);
    }
    void SetTextColorQuietly(u8 colour) {
        quiet_ = true;
        SetTextColor(colour);
        quiet_ = false;
    }

  private:
    bool quiet_ = false;
};

// The width of the widest of the lines that start at starts[0..lines - 1].
i32 WidestLine(const Font& font, const char* const* starts, u32 lines) {
    i32 widest = 0;
    for (u32 i = 0; i < lines; ++i) {
        // A line runs up to the start of the next one; the last has no next start, so it is
        // measured with the kAllWords count.
        const u32 count = i + 1 < lines ? u32(starts[i + 1] - starts[i]) : kAllWords;
        widest = std::max(widest, font.TextWidth(starts[i], count));
    }
    return widest;
}
}  // namespace

TextHilite::TextHilite(u32 itemNumber, const char* text, Font* font, const Rect* rect, u8 justify, u8 normal, u8 hilite,
                       u8 disabled, u8 backColor)
    : ClickHilite(rect, itemNumber),
      normalColor(normal),
      hiliteColor(hilite),
      disabledColor(disabled),
      caption(new StateCaption(text ? text : "", font, rect, justify, normal, backColor)) {
    bounds = *caption->GetBounds();
}

TextHilite::~TextHilite() { delete caption; }

Drawable* TextHilite::Create(u32 itemNumber, const Rect* rect, TextReader* reader) {
    String text;
    u32 fontNumber = 0;
    u16 justify = 0;
    u8 normal = 0, hilite = 0, disabled = 0;
    // The fields are read in their stored order and the first failure ends the chain, before
    // anything has been allocated.
    if (!reader || reader->ReadString(&text) != 0 || reader->ReadUInt32(&fontNumber) != 0 ||
        reader->ReadUInt16(&justify) != 0 || reader->ReadUInt8(&normal) != 0 || reader->ReadUInt8(&hilite) != 0 ||
        reader->ReadUInt8(&disabled) != 0) {
        return nullptr;
    }
    Font* font = gApplication ? gApplication->GetFont(fontNumber) : nullptr;
    // This also covers a null gApplication, which is why it can be used unchecked below.
    if (!font) return nullptr;
    auto* item = new TextHilite(itemNumber, text.CStr(), font, rect, u8(justify), normal, hilite, disabled, 0);
    if (gApplication->dispatcher) gApplication->dispatcher->AddHandler(item);
    return item;
}

void TextHilite::SyncCaption() { caption->SetBounds(bounds); }

bool TextHilite::Draw(DrawPort* port, const Rect* clip) {
    // Disabled wins over hilited, so an item that is both shows disabledColor.
    const u8 colour = !IsEnabled() ? disabledColor : IsHilited() ? hiliteColor : normalColor;
    SyncCaption();
    // The cast holds because the constructor makes a StateCaption; a plain Caption put in this
    // field would break it.
    static_cast<StateCaption*>(caption)->SetTextColorQuietly(colour);
    caption->SetPaletteSlot(paletteSlot);
    return caption->DrawClipped(port, clip, false);
}

bool TextHilite::HitTest(const Point* point) {
    // Points outside the rectangle end here, so lines that run below it do not answer even though
    // the box below may reach further.
    if (!PointInRect(point, &bounds)) return false;
    SyncCaption();
    const Font* font = caption->GetFont();
    if (!font) return false;
    const char* text = caption->Text().CStr();
    Rect box = *caption->GetBounds();
    const char* starts[kLineTableSize] = {};
    const u32 lines = font->WrapText(text, u16(box.right - box.left), kAllWords, starts, kLineTableSize);
    box.bottom = i16(box.top + i32(lines) * font->GetHeader().lineHeight);
    const i32 widest = WidestLine(*font, starts, lines);
    switch (caption->GetJustify()) {
        case kJustifyStart:
            box.right = i16(box.left + widest);
            break;
        case kJustifyCentre:
            // With left 10, right 110 and a widest line of 40, left becomes (120 - 40) / 2 = 40
            // and right 80.
            box.left = i16((box.left + box.right - widest) / 2);
            box.right = i16(box.left + widest);
            break;
        default:
            box.left = i16(box.right - widest);
            break;
    }
    return PointInRect(point, &box);
}

bool TextHilite::Contains(Point* point) { return HitTest(point); }

void TextHilite::Enable() { ChangeEnabling(true); }

void TextHilite::Disable() { ChangeEnabling(false); }
