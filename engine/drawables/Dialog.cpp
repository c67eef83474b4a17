/*
 * Runs a modal dialog over the current screen. The constructor builds the items from an item list
 * resource and gives them a dispatcher of their own; DoModal shows the dialog and pumps the
 * application's loop until a command carrying dialogId clears running. Show saves the pixels
 * underneath and makes the dialog's dispatcher current, and Hide undoes both. hideCount is 1 while
 * hidden and 0 while shown, so repeating either call does nothing. gApplication must exist before
 * a dialog is built.
 */
#include "engine/drawables/Dialog.h"

#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/core/TextReader.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/Primitives.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Hilite.h"
#include "engine/drawables/ItemList.h"
#include "engine/drawables/Stage.h"

namespace {

// One line of the bevel: end points as offsets from the corners, both included.
struct BevelLine {
    i8 x0, y0, x1, y1;  // >= 0 from left/top, < 0 from right/bottom
    u8 colour;
};

// Each colour has a left, a top, a bottom and a right line. From the outside in, left and top run
// 255, 7, 247, 248, while right and bottom run 248, 247, 7, 255, giving a frame four pixels wide.
constexpr BevelLine kBevel[] = {
    {0, -1, 0, 0, 255}, {0, 0, -1, 0, 255}, {4, -4, -4, -4, 255}, {-4, -4, -4, 4, 255},
    {1, -2, 1, 1, 7},   {1, 1, -2, 1, 7},   {3, -3, -3, -3, 7},   {-3, -3, -3, 3, 7},
    {2, -3, 2, 2, 247}, {2, 2, -3, 2, 247}, {2, -2, -2, -2, 247}, {-2, -2, -2, 2, 247},
    {3, -4, 3, 3, 248}, {3, 3, -4, 3, 248}, {1, -1, -1, -1, 248}, {-1, -1, -1, 1, 248},
};

// Right and bottom are exclusive, so -1 names the last pixel inside: with left 10 and right 110,
// offset 2 gives 12 and -1 gives 109.
i16 Along(i8 offset, i16 low, i16 high) { return i16(offset >= 0 ? low + offset : high + offset); }

}  // namespace

Dialog::Dialog(const char* itmName, u32 id) : EventHandler(false, false, false, 0, 0), dialogId(id) {
    u32 size = 0;
    if (GetAppResource(kItemListType, itmName, &resource) != 0 ||
        GetResourceInfo(resource, nullptr, nullptr, 0, &size) != 0) {
        ReleaseResource(resource);
        // Cleared so that the destructor does not release the block again; text is then null and
        // the bounds are not read.
        resource = nullptr;
    }
    const char* text = static_cast<const char*>(resource);
    if (text) {
        // Straight into the rectangle: the item list that SetBounds would move does
        // not exist yet.
        TextReader reader(reinterpret_cast<const u8*>(text), size);
        Rect r{0, 0, 0, 0};
        if (reader.ReadRect(&r) == 0) bounds = r;
    }
    dispatcher_ = new EventDispatcher(16);
    dispatcher_->AddHandler(this);
    // The interactive items register with whatever dispatcher is current while they
    // are built: this dialog's.
    EventDispatcher* current = gApplication->dispatcher;
    gApplication->dispatcher = dispatcher_;
    itemList = new ItemList(text, size, nullptr, false);
    hideCount = 1;
    itemList->Hide(false);
    MakeEndButton(1, kDialogAcceptEvent);
    MakeEndButton(2, kDialogCancelEvent);
    gApplication->dispatcher = current;
}

// The first item with this number decides, and it is left alone unless it is interactive and a
// Hilite. The parameter carries dialogId, which HandleEvent checks to tell this dialog's commands
// from another's.
void Dialog::MakeEndButton(u32 number, u32 command) {
    for (const ItemEntry& entry : itemList->Items()) {
        if (entry.number != number) continue;
        if (!entry.interactive) return;
        if (auto* hilite = dynamic_cast<Hilite*>(entry.item)) {
            hilite->command.type = command;
            hilite->command.SetParam(dialogId);
        }
        return;
    }
}

Dialog::~Dialog() {
    // Comes first because Hide still uses the item list and the saved pixels.
    if (hideCount == 0) Hide(false);
    // The items before the resource that holds their text, and before the dispatcher
    // they are registered with.
    delete itemList;
    itemList = nullptr;
    delete dispatcher_;
    dispatcher_ = nullptr;
    delete savedScreen;
    ReleaseResource(resource);
}

bool Dialog::HandleEvent(Event* event) {
    if (event->ParamU32() != dialogId) return false;
    if (event->type == kDialogAcceptEvent) {
        // A refusal leaves the dialog open, yet the event still counts as handled.
        if (CanEndOk()) EndModal(kDialogAcceptEvent);
        return true;
    }
    if (event->type == kDialogCancelEvent) {
        if (CanEndCancel()) EndModal(kDialogCancelEvent);
        return true;
    }
    return false;
}

Drawable* Dialog::GetItem(u32 number) { return itemList->GetItem(number); }

void Dialog::AddItem(u32 number, Drawable* item, bool interactive) {
    if (!item) return;
    item->Hide(false);
    itemList->AddItem(number, item, interactive);
}

void Dialog::EndModal(u32 command) {
    // Nothing is hidden here: DoModal sees the flag once its current RunOnce returns, and hides
    // the dialog then.
    running = 0;
    result = command;
    if (stage) stage->InvalidateRect(&bounds);
}

u32 Dialog::DoModal() {
    running = 1;
    result = 0;
    Show(false);
    while (running == 1) {
        if (gApplication->running) {
            gApplication->RunOnce();
            continue;
        }
        Event quit;
        quit.type = kDialogCancelEvent;
        quit.SetParam(dialogId);
        dispatcher_->SendEvent(&quit, nullptr);
        // Set even if CanEndCancel refused: the application has stopped, so no further input could
        // end this loop.
        running = 0;
        result = kDialogCancelEvent;
    }
    Hide(false);
    return result;
}

void Dialog::Show(bool force) {
    if (hideCount == 0) return;
    previousDispatcher = gApplication->dispatcher;
    if (previousDispatcher) {
        // A point far off the screen, so that the end of a drag in progress does not fall on the
        // item holding the mouse.
        Point away{-1000, -1000};
        previousDispatcher->CancelMouse(&away);
        previousDispatcher->ClearHover();
    }
    // The screen is saved before anything of the dialog reaches it: items without a
    // stage draw themselves as they are shown.
    SaveUnder();
    hideCount = 0;
    gApplication->dispatcher = dispatcher_;
    itemList->Show(force);
    dispatcher_->FocusFirst();
    DrawToScreen(true, nullptr, true);
}

void Dialog::Hide(bool b) {
    if (hideCount != 0) return;
    hideCount = 1;
    // The items go before the saved pixels return, so that nothing they draw while hiding stays on
    // the restored screen.
    itemList->Hide(b);
    RestoreUnder();
    gApplication->dispatcher = previousDispatcher;
    if (previousDispatcher) {
        Point at = gLastMousePoint;
        previousDispatcher->MouseMoved(&at);
    }
}

void Dialog::SetPaletteSlot(u32 slot) {
    paletteSlot = slot;
    itemList->SetPaletteSlot(slot);
}

void Dialog::SetBounds(const Rect& r) {
    // The saved pixels belong to the bounds at the time of Show, and RestoreUnder draws them at
    // the current bounds, so the two must still agree when the dialog is hidden.
    bounds = r;
    itemList->SetBounds(r);
}

bool Dialog::CanEndOk() { return true; }

bool Dialog::CanEndCancel() { return true; }

void Dialog::DrawFrame(DrawPort* port, const Rect* clip) {
    const Rect& b = bounds;
    FillImageRect(port, &b, 0, clip);
    for (const BevelLine& line : kBevel) {
        const Point from{Along(line.x0, b.left, b.right), Along(line.y0, b.top, b.bottom)};
        const Point to{Along(line.x1, b.left, b.right), Along(line.y1, b.top, b.bottom)};
        DrawImageLine(port, from, to, line.colour, clip);
    }
}

void Dialog::SaveUnder() {
    delete savedScreen;
    savedScreen = nullptr;
    DirtyBitmap* screen = AppScreen();
    Rect area;
    const Rect whole{0, 0, i16(screen ? screen->width : 0), i16(screen ? screen->height : 0)};
    // With nothing of the dialog on the screen savedScreen stays null, and RestoreUnder then
    // returns early.
    if (!screen || !IntersectRect(&bounds, &whole, &area)) return;
    // Row by row, not through the image copy: the screen image has no blitter of its
    // own to draw itself with, and its pixels are there only while it is locked.
    u8* from = nullptr;
    i32 fromRowBytes = 0;
    if (!screen->Lock(&from, &fromRowBytes)) return;
    const u32 bytesPerPixel = screen->depth / 8u;
    savedScreen =
        new OffscreenBitmap(u16(bounds.right - bounds.left), u16(bounds.bottom - bounds.top), screen->depth, 0);
    // The copy has the dialog's full size, but only the part on the screen is filled below. With
    // bounds.left at -10, area.left is 0 and each row starts at column 10 of the copy; the columns
    // before it keep this 0.
    savedScreen->Fill(0);
    u8* to = nullptr;
    i32 toRowBytes = 0;
    if (savedScreen->Lock(&to, &toRowBytes)) {
        const u32 rowLength = u32(area.right - area.left) * bytesPerPixel;
        for (i32 y = area.top; y < area.bottom; ++y) {
            const u8* src = from + i64(fromRowBytes) * y + i64(area.left) * bytesPerPixel;
            u8* dst = to + i64(toRowBytes) * (y - bounds.top) + i64(area.left - bounds.left) * bytesPerPixel;
            std::memcpy(dst, src, rowLength);
        }
        savedScreen->Unlock();
    }
    screen->Unlock();
}

void Dialog::RestoreUnder() {
    DirtyBitmap* screen = AppScreen();
    if (!savedScreen || !screen) return;
    DrawPort port;
    port.image = screen;
    if (!screen->Lock(&port.pixels, &port.rowBytes)) return;
    savedScreen->Draw(&port, bounds.left, bounds.top, &bounds);
    screen->InvalidateRect(&bounds);
    screen->Unlock();
    FlushAppDisplay();
}

bool Dialog::Draw(DrawPort* port, const Rect* area) {
    // The frame fills the whole bounds, so it has to come before the items.
    DrawFrame(port, area);
    return itemList->DrawClipped(port, area, true);
}
