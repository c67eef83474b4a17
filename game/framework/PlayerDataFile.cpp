/*
 * Ties a player's name to a data file: the constructor builds the path and loads the store, and
 * the destructor saves it. The constructor, Exists, Delete and NameFromFileName all go through
 * MakePath, so the same name checks apply to each. Names are held in code page 1252 and paths in
 * UTF-8; MakePath converts one way, NameFromFileName the other.
 */
#include "game/framework/PlayerDataFile.h"

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/StringList.h"
#include "engine/resources/CodePage.h"
#include "engine/resources/File.h"
#include "game/framework/AppSettings.h"
#include "game/framework/RecordFileSystem.h"

namespace {

constexpr u16 kPlayerFolderString = 1;
constexpr u16 kPlayerFileString = 2;
constexpr size_t kMaxFileNameBytes = 255;
constexpr u32 kListedExtensionLength = 4;  // ".dat"

// The application's strings for the players folder and the file name pattern.
i16 GetPathString(u16 index, String& text) {
    StringList* strings = gApplication ? gApplication->strings : nullptr;
    if (!strings) return kErrStringIndex;
    return strings->GetString(index, &text);
}

// Names reach the path from the new-player field, the Options file and the folder
// listing; none may leave the players folder or make a name the file system refuses.
bool IsSafeName(const char* name) {
    for (const char* c = name; *c; ++c) {
        // The cast matters where char is signed: an accented letter such as byte 233 would read as
        // -23 and be refused as a control character.
        if (*c == '/' || *c == '\\' || static_cast<unsigned char>(*c) < 32) return false;
    }
    return true;
}

bool IsSafeFileName(const std::string& utf8) {
    return !utf8.empty() && utf8 != "." && utf8 != ".." && utf8.size() <= kMaxFileNameBytes;
}

String PathOrEmpty(const char* name) {
    String path;
    // The error can be dropped because MakePath leaves the path empty whenever it fails.
    PlayerDataFile::MakePath(name, path);
    return path;
}

std::unique_ptr<File> PlayerFile(const char* name, i16& error) {
    String path;
    error = PlayerDataFile::MakePath(name, path);
    return error ? nullptr : RecordFiles().MakeFile(path.CStr());
}

}  // namespace

// Each member is built from the one before, so the class must declare name_, path_ and store_ in
// this order. A refused name leaves the path empty, and nothing is loaded.
PlayerDataFile::PlayerDataFile(const char* name)
    : name_(name ? name : ""), path_(PathOrEmpty(name_.CStr())), store_(path_.CStr()) {
    if (path_.Length() != 0) store_.Load();
}

PlayerDataFile::~PlayerDataFile() { store_.Save(true); }

bool PlayerDataFile::Exists(const char* name) {
    i16 error;
    std::unique_ptr<File> file = PlayerFile(name, error);
    return file && file->Exists();
}

i16 PlayerDataFile::Delete(const char* name) {
    i16 error;
    std::unique_ptr<File> file = PlayerFile(name, error);
    // A name that gives no path returns MakePath's error, with no file touched.
    return file ? file->Delete() : error;
}

i16 PlayerDataFile::MakePath(const char* name, String& path) {
    // Cleared first and filled only at the very end, so a failure at any step leaves no half-built
    // path.
    path = "";
    if (!name || !IsSafeName(name)) return kErrFileBadName;
    String folder;
    String fileName;
    if (i16 error = GetPlayerFolder(folder)) return error;
    if (i16 error = GetPathString(kPlayerFileString, fileName)) return error;
    fileName.ReplaceParam(name, '0');
    std::string utf8Name = Cp1252ToUtf8(fileName.CStr());
    // Length can be judged only after the conversion, as one character may take several bytes: 200
    // letters of byte 233 become 400 bytes, over the limit of 255.
    if (!IsSafeFileName(utf8Name)) return kErrFileBadName;
    // No separator is added here, so the one between folder and file name must come from the
    // application's strings.
    folder.Append(utf8Name.data(), u32(utf8Name.size()));
    path = folder;
    return 0;
}

i16 PlayerDataFile::GetPlayerFolder(String& folder) {
    String players;
    if (i16 error = GetPathString(kPlayerFolderString, players)) return error;
    std::string full = GetAppSettings().userFolder + "/" + Cp1252ToUtf8(players.CStr());
    folder.Assign(full.data(), u32(full.size()));
    return 0;
}

bool PlayerDataFile::NameFromFileName(const char* fileName, String& name) {
    std::string utf8 = fileName ? fileName : "";
    if (utf8.size() < kListedExtensionLength) return false;
    // The last four bytes are cut without a look at them, so callers must pass only names with
    // that extension: "Anna.dat" gives "Anna".
    utf8.resize(utf8.size() - kListedExtensionLength);
    std::string text;
    if (!Utf8ToCp1252(utf8, text)) return false;
    String path;
    // The path is built only as a test: a listed file whose name MakePath would refuse is not
    // offered as a player.
    if (MakePath(text.c_str(), path) != 0) return false;
    name.Assign(text.data(), u32(text.size()));
    return true;
}
