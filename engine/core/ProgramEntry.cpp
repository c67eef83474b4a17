#include "engine/core/ProgramEntry.h"

#include "engine/core/KeyboardHook.h"
#include "platform/Platform.h"

int RunProgram(AppMainFunction appMain) {
    platform::Platform& system = platform::Current();
    // Without a hook F10 simply does nothing.
    gKeyboardHook = system.SetKeyboardHook(KeyboardHook);
    appMain();
    if (gKeyboardHook) system.RemoveKeyboardHook(gKeyboardHook);
    gKeyboardHook = 0;
    return 0;
}
