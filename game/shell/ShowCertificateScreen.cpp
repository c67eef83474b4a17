/*
 * Turns the activity's input off before the hook and the fade run, so a checked command arriving
 * meanwhile stops at the first test.
 */
#include "game/shell/ShowCertificateScreen.h"

#include "game/framework/App.h"
#include "game/framework/Screen.h"
#include "game/shell/CertificateScreen.h"

bool ShowCertificateScreen(Screen& activity, std::function<void()> endAnimations, bool checkInput) {
    if (checkInput && !activity.inputEnabled) return true;
    activity.StopHelp();
    activity.inputEnabled = 0;
    if (endAnimations) endAnimations();
    activity.FadeOut();
    TheApp()->ReplaceScreen(new CertificateScreen(activity.GetScreenId()), 0);
    return true;
}
