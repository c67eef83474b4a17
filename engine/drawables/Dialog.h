#pragma once
// A modal panel drawn straight into the screen over the current screen's stage. Its
// items come from an ITM# resource; item 1 ends it with command 40 (accept), item 2
// with command 41 (cancel), both carrying the dialog's id. While it is shown its own
// dispatcher is the current one, so only its items get input, and DoModal keeps the
// application's passes turning until an end command arrives. The screen pixels under
// the panel are saved when it shows and put back when it hides.
#include "engine/core/EventHandler.h"
#include "engine/drawables/Drawable.h"

class EventDispatcher;
class ItemList;
class OffscreenBitmap;
class Stage;

constexpr u32 kDialogAcceptEvent = 40;
constexpr u32 kDialogCancelEvent = 41;

class Dialog : public EventHandler, public Drawable {
  public:
    // Built hidden: the items exist and are registered with the dialog's own
    // dispatcher, which is not installed yet. A missing resource gives a dialog
    // without items and with an empty rectangle.
    Dialog(const char* itmName, u32 dialogId);
    // A shown dialog hides first, so the screen and the previous dispatcher come back.
    ~Dialog() override;

    // Commands 40 and 41 with the dialog's id, when CanEndOk / CanEndCancel allow it;
    // either counts as handled.
    bool HandleEvent(Event* event) override;

    Drawable* GetItem(u32 number);
    void EndModal(u32 command);
    // Shows, runs the application's passes until an end command, hides; returns the
    // command. A program that is ending makes it end with 41.
    u32 DoModal();

    // The item is hidden until the dialog's next Show.
    virtual void AddItem(u32 number, Drawable* item, bool interactive);
    void SetPaletteSlot(u32 slot) override;
    void Hide(bool b) override;
    void Show(bool force) override;
    void SetBounds(const Rect& r) override;
    virtual bool CanEndOk();
    virtual bool CanEndCancel();
    // The panel's background and bevel.
    virtual void DrawFrame(DrawPort* port, const Rect* clip);
    virtual void SaveUnder();
    virtual void RestoreUnder();
    bool Draw(DrawPort* port, const Rect* area) override;

    ItemList* GetItemList() { return itemList; }
    EventDispatcher* GetDispatcher() { return dispatcher_; }

    Stage* stage = nullptr;  // the stage under the dialog; set by the owner
    u32 dialogId = 0;
    u8 running = 0;
    u32 result = 0;

  protected:
    ItemList* itemList = nullptr;                   // owned
    OffscreenBitmap* savedScreen = nullptr;         // owned
    void* resource = nullptr;                       // the ITM# block
    EventDispatcher* previousDispatcher = nullptr;  // the current one when shown
    EventDispatcher* dispatcher_ = nullptr;         // owned

  private:
    void MakeEndButton(u32 number, u32 command);
};
