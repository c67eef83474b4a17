/*
 * Checks how the settings find the user's folder and that settings once set are the ones handed
 * out. The folder is looked for in VINTREL_USER_DIR, then XDG_DATA_HOME, then HOME, and last in
 * the password entry. Each case sets all three variables through a guard that restores them, so
 * neither the machine's own values nor an earlier case can leak in.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "game/framework/AppSettings.h"

namespace {

// Sets the variables for the test and puts the old values back afterwards.
class ScopedEnvironment {
  public:
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // An unset variable is saved as nullopt, apart from an empty one, so that it is unset
            // again afterwards and not left as an empty string.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            Set(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) Set(name, value);
    }

  private:
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(AppSettingsTest, TheUserFolderComesFromTheEnvironment) {
    // Copied into a string at once, since a later getpwuid call may overwrite the entry.
    const std::string passwordHome = getpwuid(getuid())->pw_dir;
    const std::nullopt_t unset = std::nullopt;
    struct Case {
        const char* what;
        std::optional<std::string> own, xdg, home;
        std::string folder;
    };
    // Empty values count as unset, and a relative data home is passed over in favour of HOME. Only
    // the own folder is used as it is, without the vintrel subfolder.
    const Case cases[] = {
        {"own folder", "/srv/kids", "/x/data", "/home/a", "/srv/kids"},
        {"own folder with a separator at the end", "/srv/kids/", unset, "/home/a", "/srv/kids"},
        {"empty own folder", "", "/x/data", "/home/a", "/x/data/vintrel"},
        {"relative data home", unset, "x/data", "/home/a", "/home/a/.local/share/vintrel"},
        {"empty data home", unset, "", "/home/a", "/home/a/.local/share/vintrel"},
        {"home alone", unset, unset, "/home/a", "/home/a/.local/share/vintrel"},
        {"no home", unset, unset, unset, passwordHome + "/.local/share/vintrel"},
        {"empty home", unset, unset, "", passwordHome + "/.local/share/vintrel"},
    };
    for (const Case& c : cases) {
        // Lives for one round, so the old values are back before the next case.
        ScopedEnvironment env({{"VINTREL_USER_DIR", c.own}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}});
        AppSettings settings = AppSettings::FromEnvironment();
        EXPECT_EQ(settings.userFolder, c.folder) << c.what;
        EXPECT_EQ(settings.OptionsPath(), c.folder + "/Options") << c.what;
    }
}

TEST(AppSettingsTest, SetSettingsAreTheOnesInForce) {
    AppSettings settings;
    settings.userFolder = "/tmp/kids";
    SetAppSettings(settings);
    EXPECT_EQ(GetAppSettings().userFolder, "/tmp/kids");
    EXPECT_EQ(GetAppSettings().OptionsPath(), "/tmp/kids/Options");
}

}  // namespace
