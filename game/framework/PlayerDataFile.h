#pragma once
// One player's record file, named after the player in the players folder of the user
// folder. The path is the user folder, a separator, then string 1 of the application's
// string list (the players folder) and string 2 with "^0" replaced by the name; those
// parts are code-page-1252 text and become UTF-8 on disk.
#include "engine/core/String.h"
#include "engine/core/Types.h"
#include "game/framework/PrefsFile.h"

class PlayerDataFile {
  public:
    // Keeps the name, makes the path and loads the player's records. A load error (a
    // new player has no file yet) leaves the store empty and is not reported. A name
    // that MakePath refuses gives an empty store whose saves return kErrFileBadName.
    explicit PlayerDataFile(const char* name);
    // Saves when changed; an error is not reported.
    ~PlayerDataFile();
    PlayerDataFile(const PlayerDataFile&) = delete;
    PlayerDataFile& operator=(const PlayerDataFile&) = delete;

    i16 Get(u32 key, void* buffer, u32 size) { return store_.Get(key, buffer, size); }
    i16 Put(u32 key, const void* data, u32 size) { return store_.Put(key, data, size); }
    i16 Remove(u32 key) { return store_.Remove(key); }
    bool Has(u32 key) { return store_.Has(key); }
    i16 Save(bool onlyIfChanged = true) { return store_.Save(onlyIfChanged); }

    PrefsFile& Store() { return store_; }
    const String& GetName() const { return name_; }
    const String& GetPath() const { return path_; }

    // Whether the player's file exists; false for a refused name.
    static bool Exists(const char* name);
    // Deletes the player's file: 0 or the file error (kErrFileBadName for a refused
    // name).
    static i16 Delete(const char* name);
    // The path of the player's file. kErrFileBadName with an empty path when the name
    // holds a separator ('/' or '\') or a character below 32, or when the file name it
    // makes is empty, "." or "..", or longer than 255 bytes in UTF-8; the string
    // list's error when strings 1 and 2 are missing.
    static i16 MakePath(const char* name, String& path);
    // The user folder with a separator, then string 1 in UTF-8: the folder to list.
    static i16 GetPlayerFolder(String& folder);
    // The player a listed file name stands for: the name without its last four bytes
    // (the ".dat"), back in code page 1252. False, with no player, for a name under
    // 4 bytes, one that does not convert, or one that MakePath refuses.
    static bool NameFromFileName(const char* fileName, String& name);

  private:
    String name_;
    String path_;
    PrefsFile store_;
};
