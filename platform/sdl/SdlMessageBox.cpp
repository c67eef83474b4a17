/*
 * Turns a packed flag word into an SDL dialog and returns the id of the chosen button. The flag
 * word is split into button set, icon and default position; ShowMessageBox converts the resulting
 * button list into SDL's structures. The same list then supplies the answer when SDL cannot show
 * the box or the user closes it without pressing a button.
 */
#include "platform/sdl/SdlMessageBox.h"

#include <cstdio>

#include "platform/Codes.h"

namespace platform {

namespace {

// Each mask covers one group of four bits: 0x203 holds button set 3 (Yes, No, Cancel) and default
// position 2, which is Cancel.
constexpr std::uint32_t kButtonsMask = 0x0000000Fu;
constexpr std::uint32_t kIconMask = 0x000000F0u;
constexpr std::uint32_t kDefaultButtonMask = 0x00000F00u;
constexpr std::uint32_t kMbAbortRetryIgnore = 2;
constexpr std::uint32_t kMbYesNoCancel = 3;
constexpr std::uint32_t kMbRetryCancel = 5;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;

// The caption the original platform puts on a box that names none.
constexpr const char* kDefaultCaption = "Error";

}  // namespace

// The list is never empty, since an unknown button set becomes a lone OK, and one button is marked
// as default. Yes/No and Abort/Retry/Ignore have no Escape button.
std::vector<MessageBoxButton> MessageBoxButtonsFor(std::uint32_t flags) {
    std::vector<MessageBoxButton> buttons;
    switch (flags & kButtonsMask) {
        case kMbOkCancel:
            buttons = {{kIdOk, "OK", false, false}, {kIdCancel, "Cancel", false, true}};
            break;
        case kMbAbortRetryIgnore:
            buttons = {{kIdAbort, "Abort", false, false},
                       {kIdRetry, "Retry", false, false},
                       {kIdIgnore, "Ignore", false, false}};
            break;
        case kMbYesNoCancel:
            buttons = {{kIdYes, "Yes", false, false}, {kIdNo, "No", false, false}, {kIdCancel, "Cancel", false, true}};
            break;
        case kMbYesNo:
            buttons = {{kIdYes, "Yes", false, false}, {kIdNo, "No", false, false}};
            break;
        case kMbRetryCancel:
            buttons = {{kIdRetry, "Retry", false, false}, {kIdCancel, "Cancel", false, true}};
            break;
        default:
            buttons = {{kIdOk, "OK", false, true}};
            break;
    }
    std::size_t chosen = (flags & kDefaultButtonMask) >> 8;
    // A default position past the last button falls back to the first, which also keeps the index
    // below in range.
    if (chosen >= buttons.size()) chosen = 0;
    buttons[chosen].isDefault = true;
    return buttons;
}

std::uint32_t MessageBoxIconFor(std::uint32_t flags) {
    switch (flags & kIconMask) {
        case kMbIconHand:
            return SDL_MESSAGEBOX_ERROR;
        case kMbIconExclamation:
            return SDL_MESSAGEBOX_WARNING;
        // Flags with no icon at all also end up here.
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}

int ShowMessageBox(SDL_Window* parent, const std::string& text, const std::string& caption, std::uint32_t flags) {
    const std::vector<MessageBoxButton> buttons = MessageBoxButtonsFor(flags);
    std::vector<SDL_MessageBoxButtonData> data;
    // Ends up as the id of the default button, once the loop has met it.
    int fallback = buttons.front().id;
    for (const MessageBoxButton& b : buttons) {
        std::uint32_t buttonFlags = 0;
        if (b.isDefault) {
            buttonFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            fallback = b.id;
        }
        if (b.isEscape) buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back(SDL_MessageBoxButtonData{buttonFlags, b.id, b.label});
    }
    const char* title = caption.empty() ? kDefaultCaption : caption.c_str();
    // The box only points into data, text and title, so data must be complete before this line and
    // all must live until SDL returns.
    const SDL_MessageBoxData box{MessageBoxIconFor(flags), parent,      title,  text.c_str(),
                                 int(data.size()),         data.data(), nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::fprintf(stderr, "%s: %s\n", title, text.c_str());
        return fallback;
    }
    // -1: the box was closed without a button; that counts as the Escape button.
    if (pressed < 0) {
        // Sets without an Escape button leave this loop empty-handed and answer with the default
        // button.
        for (const MessageBoxButton& b : buttons) {
            if (b.isEscape) return b.id;
        }
        return fallback;
    }
    return pressed;
}

}  // namespace platform
