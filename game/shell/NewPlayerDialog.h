#pragma once
// The title's New Player dialog: a name field whose accept button works only while
// the name is not empty. A name that is not valid, or is some player's already, is
// refused with a message from the title, and the dialog stays open.
#include <string>

#include "game/framework/AlphaDialog.h"

class TitleScreen;

// The title's event for a refused name: the typed name in param, the message string
// in data.
constexpr u32 kNameRefusedEvent = 509;
constexpr u32 kInvalidNameMessage = 4;
constexpr u32 kNameInUseMessage = 3;
constexpr u32 kNameFieldItem = 5;

class NewPlayerDialog : public AlphaDialog {
  public:
    explicit NewPlayerDialog(TitleScreen* owner);
    ~NewPlayerDialog() override;

    // The end commands first, then the name field's changes.
    bool HandleEvent(Event* event) override;
    bool CanEndOk() override;
    // The accept button off, the field's first text selected so typing replaces it.
    void SetUp();
    std::string Name();

    TitleScreen* owner = nullptr;

  private:
    void Refuse(const std::string& name, u32 message);
    void FollowName();
};
