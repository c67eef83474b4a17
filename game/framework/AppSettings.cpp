/*
 * Builds the program's settings from environment variables and keeps one shared copy of them.
 * FromEnvironment chooses the folders and parses the optional frame rates; GetAppSettings runs it
 * at the first call if nothing was installed before. Settings meant to replace the environment's
 * should be installed before that first use, since values already taken from the old ones do not
 * change.
 */
#include "game/framework/AppSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// An unset variable and an empty one look the same to the callers.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    // The text is copied into the returned string at once, as a later password lookup may
    // overwrite the entry.
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// "render,blend", each 0 to 1000; anything else fixes nothing.
void ReadFrameRates(const std::string& text, AppSettings& settings) {
    unsigned render = 0, blend = 0;
    char end = 0;
    // The third conversion succeeds only if something follows the second number, so "30,20" gives
    // 2 and is accepted, while "30,20x" gives 3 and "30" gives 1. The settings are written after
    // all the tests, never in part.
    if (std::sscanf(text.c_str(), "%u,%u%c", &render, &blend, &end) != 2 || render > 1000 || blend > 1000) return;
    settings.fixedFrameRates = true;
    settings.renderFrameRate = render;
    settings.blendFrameRate = blend;
}

// A local static is built at the first call, so use during another file's static initialisation
// works too.
std::optional<AppSettings>& Installed() {
    static std::optional<AppSettings> settings;
    return settings;
}

}  // namespace

AppSettings AppSettings::FromEnvironment() {
    AppSettings settings;
    std::string own = Environment("VINTREL_USER_DIR");
    std::string xdg = Environment("XDG_DATA_HOME");
    if (!own.empty()) {
        settings.userFolder = own;
    } else if (!xdg.empty() && xdg[0] == '/') {
        settings.userFolder = xdg + "/vintrel";
    } else {
        settings.userFolder = HomeFolder() + "/.local/share/vintrel";
    }
    // "/data/" and "/data" are one folder; the files' paths add their own separator.
    while (!settings.userFolder.empty() && settings.userFolder.back() == '/') settings.userFolder.pop_back();
    settings.dataFolder = Environment("VINTREL_DATA_DIR");
    ReadFrameRates(Environment("VINTREL_FRAME_RATES"), settings);
    return settings;
}

std::string AppSettings::OptionsPath() const { return userFolder + "/Options"; }

const AppSettings& GetAppSettings() {
    std::optional<AppSettings>& settings = Installed();
    if (!settings) settings = AppSettings::FromEnvironment();
    return *settings;
}

// Assigning over existing settings changes them in place, so references handed out by
// GetAppSettings stay valid and see the new values.
void SetAppSettings(const AppSettings& settings) { Installed() = settings; }
