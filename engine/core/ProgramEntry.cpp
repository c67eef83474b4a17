/*
 * Runs the program's main function with a keyboard hook in place around it, and drives one
 * application object from Init through its passes to deletion.
 */
#include "engine/core/ProgramEntry.h"

#include "engine/core/Application.h"
#include "engine/core/KeyboardHook.h"
#include "platform/Platform.h"

int RunProgram(AppMainFunction appMain) {
    platform::Platform& system = platform::Current();
    // Without a hook F10 simply does nothing.
    gKeyboardHook = system.SetKeyboardHook(KeyboardHook);
    appMain();
    // A zero gKeyboardHook means no hook was installed, so nothing is removed.
    if (gKeyboardHook) system.RemoveKeyboardHook(gKeyboardHook);
    gKeyboardHook = 0;
    return 0;
}

void RunApplication(Application* application) {
    if (application->Init(nullptr) == 0) {
        while (application->running) application->RunOnce();
    }
    delete application;
}
