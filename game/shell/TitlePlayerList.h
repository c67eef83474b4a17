#pragma once
// The title's list of players: the program's player list with the title's own scroll
// bar, a knob beside the rows and nothing else.
#include "game/framework/PlayerListBox.h"

class TitlePlayerList : public PlayerListBox {
  public:
    using PlayerListBox::PlayerListBox;
    ~TitlePlayerList() override;

    ScrollBar* CreateScrollBar() override;
};
