#pragma once
// How every activity answers its certificate command: one way, so that no activity
// can take a second request or skip the fade.
#include <functional>

class Screen;

// While the activity takes no input nothing happens (checkInput false skips that test,
// for an activity that sends the command itself with its input already off). Otherwise
// help stops, input is turned off, the activity's own animations end through the hook,
// the screen fades out and is replaced by the certificate screen for its id. The
// command always counts as handled.
bool ShowCertificateScreen(Screen& activity, std::function<void()> endAnimations = {}, bool checkInput = true);
