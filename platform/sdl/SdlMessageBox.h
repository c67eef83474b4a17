#pragma once
// Message boxes through SDL's own dialog. The flags choose buttons and icon as the
// original platform's do; the answer is the pressed button's id.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct MessageBoxButton {
    int id;  // kIdOk, kIdCancel, ...
    const char* label;
    bool isDefault;  // taken by Enter
    bool isEscape;   // taken by Escape and by closing the box
};

std::vector<MessageBoxButton> MessageBoxButtonsFor(std::uint32_t flags);
std::uint32_t MessageBoxIconFor(std::uint32_t flags);  // SDL_MESSAGEBOX_* flag

// Shows the box (parent may be null); when no box can be shown, the text goes to
// the standard error stream and the default button is the answer.
int ShowMessageBox(SDL_Window* parent, const std::string& text, const std::string& caption, std::uint32_t flags);

}  // namespace platform
