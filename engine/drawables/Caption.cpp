/*
 * Holds one text with its style and paints it on request. The constructor copies the text and then
 * works out missing sides of the bounds from the font, once; a longer text set later has to fit
 * the old size. Draw reads the fields as they are at that moment and fills the background first,
 * so that the text lands on top.
 */
#include "engine/drawables/Caption.h"

#include <cstring>

#include "engine/display/ColorTable.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Image.h"
#include "engine/display/Primitives.h"

namespace {

// Caption texts are never cut short by a step limit.
constexpr u32 kUnlimitedSteps = 90000000;

// The background: r within clip and the destination, in the colour's index on 8-bit
// destinations and its current colour-table entry on all others; without a colour
// table nothing is filled there.
void FillBackground(DrawPort* port, const Rect& r, u8 colour, const Rect* clip) {
    if (!port || !port->image || !port->pixels) return;
    if (port->image->depth != 8 && !gCurrentColorTable) return;
    FillImageRect(port, &r, colour, clip);
}

}  // namespace

Caption::Caption(const char* text, Font* font, const Rect* rect, u8 justify, u8 textColor, u8 backColor)
    : justify_(justify),
      textColor_(textColor),
      backColor_(backColor),
      font_(font),
      text_(std::make_unique<String>(text ? text : "")) {
    if (rect) bounds = *rect;
    SizeToText();
}

Caption::~Caption() = default;

// Needs text_ and font_ to be set already. A side counts as missing when it is 0, and the measured
// size is added to the opposite side: left 10 with a text 50 wide gives right 60. Without a font
// the size is 0, so right equals left.
void Caption::SizeToText() {
    Rect r = bounds;
    if (r.right == 0) r.right = i16(r.left + (font_ ? font_->TextWidth(text_->CStr(), text_->Length()) : 0));
    if (r.bottom == 0) r.bottom = i16(r.top + (font_ ? font_->GetHeader().lineHeight : 0));
    // When the constructor gets here, an override in a class derived from Caption is not reached.
    SetBounds(r);
}

bool Caption::Draw(DrawPort* port, const Rect* area) {
    SelectDisplayPalette(paletteSlot);
    DrawBackground(port, area);
    if (font_) {
        font_->DrawTextInRect(rotation_, port, &bounds, text_->CStr(), textColor_, level_, justify_, area,
                              kUnlimitedSteps);
    }
    SelectDisplayPalette(0);
    return true;
}

void Caption::DrawBackground(DrawPort* port, const Rect* area) {
    if (backColor_ != 0) FillBackground(port, bounds, backColor_, area);
}

void Caption::SetText(const String& text) { SetText(text.CStr(), text.Length()); }

void Caption::SetText(const char* text) { SetText(text, text ? u32(std::strlen(text)) : 0); }

// A null text is stored as an empty one, whatever length came with it.
void Caption::SetText(const char* text, u32 length) { text_->Assign(text ? text : "", text ? length : 0); }

void Caption::SetJustify(u8 code) { justify_ = code; }

void Caption::SetFont(Font* font) { font_ = font; }

void Caption::SetTextColor(u8 colour) {
    textColor_ = colour;
    DrawToScreen(false, nullptr, true);
}

void Caption::SetBackColor(u8 colour) {
    backColor_ = colour;
    DrawToScreen(false, nullptr, true);
}

void Caption::SetRotation(u32 degrees) { rotation_ = degrees; }

void Caption::SetLevel(u8 level) { level_ = level; }

void Caption::GetText(String& out) const { out = *text_; }
