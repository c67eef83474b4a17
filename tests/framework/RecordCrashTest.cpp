// A save killed at any moment must leave the file loading whole, as the old or the new
// records: a child process saves two record sets in turn and is killed at random.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "RecordFixtures.h"

namespace {

void PutSet(PrefsFile& store, const std::vector<Record>& records) {
    store.RemoveAll();
    for (const auto& [key, value] : records) {
        store.Put(KeyCode(key), value.data(), u32(value.size()));
    }
}

std::vector<Record> RecordSet(u8 seed, size_t big) {
    Blob name(256, 0);
    name[0] = 'A' + seed;
    return {{"BRIT", {seed, 0, 0, 0}},
            {"PLAY", name},
            {seed ? "VOLU" : "ASFT", seed ? Blob{10, 0, 0, 0} : Blob{}},
            {"MURC", Blob(big, u8(0x40 + seed))}};
}

class RecordCrashTest : public RecordTest {};

TEST_F(RecordCrashTest, AKilledSaveLeavesTheOldOrTheNewRecordsWhole) {
    const std::vector<Record> sets[2] = {RecordSet(0, 3000), RecordSet(1, 20000)};
    const std::string path = At("Options");
    PrefsFile store(path.c_str());

    // The kills are spread over a few saves' time, measured here.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 6; ++i) {
        PutSet(store, sets[i % 2]);
        ASSERT_EQ(store.Save(false), 0);
    }
    auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 6;
    const long spread = 3 * saveTime.count() + 200;

    std::mt19937 random(20261227);
    for (int round = 0; round < 200; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                PutSet(store, sets[i % 2]);
                store.Save(false);
            }
        }
        usleep(useconds_t(std::uniform_int_distribution<long>(0, spread)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        i16 result = 1;
        auto loaded = Loaded("Options", &result);
        ASSERT_EQ(result, 0) << "round " << round;
        std::vector<Record> records = RecordsOf(*loaded);
        ASSERT_TRUE(records == sets[0] || records == sets[1])
            << "round " << round << ": " << records.size() << " records";
    }
}

}  // namespace
