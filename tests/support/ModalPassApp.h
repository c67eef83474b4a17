#pragma once
// An application that lets a test act inside a modal dialog's own loop: the hook runs
// after every pass made while a dialog is up.
#include <functional>

#include "game/framework/App.h"

class ModalPassApp : public App {
  public:
    void RunOnce() override {
        App::RunOnce();
        if (modalDepth > 0 && onModalPass) onModalPass();
    }
    std::function<void()> onModalPass;
};
