#include "tests/shell/CertificateTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Event.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/PrefsFile.h"
#include "tests/data/DataSetFixture.h"
#include "tools/lib/PackedFileWriter.h"

namespace {

ProgramDriverOptions HookOptions(bool is565, const std::string& dataFolder,
                                 const std::function<void(ProgramDriverOptions&)>& adjust) {
    ProgramDriverOptions options = TestSetOptions(is565);
    if (!dataFolder.empty()) options.dataFolder = dataFolder;
    if (adjust) adjust(options);
    options.makeApp = [] { return new ModalHookApp; };
    return options;
}

constexpr u16 kModalLayer = 31999;
constexpr const char* kSetFiles[] = {"Demo.dat", "DemoLang.dat"};

std::string TypeName(u32 code) {
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i) name[std::size_t(i)] = char(code >> (24 - 8 * i));
    return name;
}

std::vector<u8> Rebuilt(const std::vector<u8>& file, const EditedTestSet::Edit& edit) {
    u16 version = 0;
    std::vector<PackedListing> entries;
    std::string error;
    EXPECT_TRUE(ListPackedFile(file, version, entries, error)) << error;
    PackedFileWriter writer;
    for (const PackedListing& entry : entries) {
        std::vector<u8> data(file.begin() + entry.offset, file.begin() + entry.offset + entry.size);
        if (!edit(TypeName(entry.type), entry.name, data)) continue;
        EXPECT_TRUE(writer.Add(entry.type, entry.name, std::move(data), error)) << error;
    }
    return writer.Build(version);
}

}  // namespace

void ModalHookApp::RunOnce() {
    if (modalDepth > 0 && onModal) {
        const std::function<void()> look = std::move(onModal);
        onModal = nullptr;
        look();
    }
    App::RunOnce();
}

EditedTestSet::EditedTestSet(const char* fileName, const Edit& edit) {
    namespace fs = std::filesystem;
    folder = (fs::temp_directory_path() / ("vintrel-set-" + std::to_string(::getpid()) + "-" + fileName)).string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : kSetFiles) {
        const fs::path from = fs::path(TestSetFolder()) / name;
        if (std::string(name) != fileName) {
            fs::create_symlink(from, fs::path(folder) / name);
            continue;
        }
        std::ifstream in(from, std::ios::binary);
        const std::vector<u8> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::vector<u8> out = Rebuilt(file, edit);
        std::ofstream(fs::path(folder) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    }
}

EditedTestSet::~EditedTestSet() { std::filesystem::remove_all(folder); }

CertificateRun::CertificateRun(bool is565, const char* player, const std::string& dataFolder,
                               const std::function<void(ProgramDriverOptions&)>& adjust)
    : driver(HookOptions(is565, dataFolder, adjust)) {
    EXPECT_EQ(driver.StartAndSettle(), 0);
    driver.MakePlayerCurrent(player);
}

CertificateScreen* CertificateRun::Enter(u16 activityId) {
    driver.app()->ReplaceScreen(new CertificateScreen(activityId), 1);
    driver.Step(2);
    return screen();
}

bool CertificateRun::Send(u32 type, i32 param) {
    Event event;
    event.target = driver.CurrentScreen();
    event.type = type;
    event.SetParam(param);
    return driver.CurrentScreen()->HandleEvent(&event);
}

void CertificateRun::SetCaptions(bool on) {
    const u8 value = on ? 1 : 0;
    driver.app()->options->Put(FourCC("SUBT"), &value, 1);
}

Dialog* CertificateRun::OpenDialog() const {
    Stage* stage = driver.CurrentScreen()->stage;
    for (auto* n = stage->members.First(); n != stage->members.Head(); n = n->next) {
        auto* sprite = dynamic_cast<DrawableSprite*>(n->item.sprite);
        if (sprite && sprite->layer == kModalLayer) {
            if (auto* dialog = dynamic_cast<Dialog*>(sprite->GetContent())) return dialog;
        }
    }
    return nullptr;
}

void CertificateRun::PressCertificate(std::uint32_t answer, const std::function<void()>& look) {
    app().onModal = [this, answer, look] {
        if (look) look();
        driver.TypeKey(answer);
    };
    Send(kCertificateButtonPressed);
}
