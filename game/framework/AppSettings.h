#pragma once
// Settings that come from the environment rather than from the data files.
#include <string>

struct AppSettings {
    // The per-user data folder that holds the Options file and the players folder,
    // without a separator at the end: $VINTREL_USER_DIR when set and not empty; else
    // $XDG_DATA_HOME/vintrel when that is an absolute path; else
    // $HOME/.local/share/vintrel, the password database's home folder standing in for
    // an unset or empty HOME.
    std::string userFolder;
    // The folder of the data files: $VINTREL_DATA_DIR; empty for "Data" beside the
    // executable.
    std::string dataFolder;
    // Drawing speeds that replace the start-up's measurement: $VINTREL_FRAME_RATES as
    // "render,blend" (two numbers from 0 to 1000).
    bool fixedFrameRates = false;
    unsigned renderFrameRate = 0;
    unsigned blendFrameRate = 0;

    static AppSettings FromEnvironment();

    // "<user folder>/Options".
    std::string OptionsPath() const;
};

// The settings in force: read from the environment at the first call unless set.
const AppSettings& GetAppSettings();
// Replaces the settings in force (the program at start-up, tests at will).
void SetAppSettings(const AppSettings& settings);
