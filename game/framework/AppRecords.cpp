// The App's record files: the Options file and the current player's file.
#include "engine/core/ByteOrder.h"
#include "game/framework/App.h"
#include "game/framework/AppSettings.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/PrefsFile.h"

namespace {

constexpr u32 kMaxLevel = 10;
constexpr u32 kCaptionsKey = FourCC("SUBT");
constexpr u32 kBrightnessKey = FourCC("BRIT");
constexpr u32 kVolumeKey = FourCC("VOLU");

// Levels are stored as 4 little-endian bytes.
void PutLevel(PrefsFile& file, u32 key, u32 value) {
    u8 bytes[4];
    StoreLE32(bytes, value);
    file.Put(key, bytes, sizeof bytes);
}

}  // namespace

void App::OpenOptions() {
    options = new PrefsFile(GetAppSettings().OptionsPath().c_str());
    if (options->Load() == 0) return;
    // A first run: the defaults, saved at once.
    const u8 captions = 0;
    options->Put(kCaptionsKey, &captions, 1);
    PutLevel(*options, kBrightnessKey, 5);
    PutLevel(*options, kVolumeKey, 10);
    options->Save(true);
}

void App::CloseRecordFiles() {
    // The player's file saves itself when changed; Options does not.
    delete playerFile;
    playerFile = nullptr;
    delete options;
    options = nullptr;
}

void App::SavePlayerFile() {
    if (playerFile) playerFile->Save(true);
}

u32 App::ReadOptionLevel(u32 key, u32 fallback) {
    u8 bytes[4];
    const u32 value = options && options->Get(key, bytes, sizeof bytes) == 0 ? LoadLE32(bytes) : fallback;
    // A damaged value would reach the display and the mixer.
    return value > kMaxLevel ? kMaxLevel : value;
}
