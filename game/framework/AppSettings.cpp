#include "game/framework/AppSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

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
    return settings;
}

std::string AppSettings::OptionsPath() const { return userFolder + "/Options"; }

const AppSettings& GetAppSettings() {
    std::optional<AppSettings>& settings = Installed();
    if (!settings) settings = AppSettings::FromEnvironment();
    return *settings;
}

void SetAppSettings(const AppSettings& settings) { Installed() = settings; }
