// The request file read over small texts: finding the entry's record, the form of the
// level, and records beyond the fields' limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/core/TextReader.h"
#include "game/music/tables/RandomRequest.h"
#include "game/music/tables/SongTables.h"

namespace {

// Entry 0 has song number 1, entry 2 song number 6, entry 5 song number 10.
constexpr u32 kEntrySong1 = 0;
constexpr u32 kEntrySong6 = 2;

// Writes id, four quoted texts, both lengths, the note count and the notes, as in 6, "t", "b",
// "c", "d", 2, 3, 3, 0, 1, 2 with a closing comma. The note count comes from the vector while the
// lengths are given freely, so a test can make them disagree.
std::string Record(u32 id, u32 shortLength, u32 longLength, const std::vector<int>& notes,
                   const std::string& text = "t") {
    std::string r = std::to_string(id) + ", \"" + text + "\", \"b\", \"c\", \"d\", " + std::to_string(shortLength) +
                    ", " + std::to_string(longLength) + ", " + std::to_string(notes.size());
    for (int n : notes) r += ", " + std::to_string(n);
    return r + ",\n";
}

// The count is written as given, not taken from the records, so a test can claim more or fewer
// than follow. The comment line on top makes every read pass over one first.
std::string File(u32 count, const std::vector<std::string>& records) {
    std::string text = "// count, then the records\n" + std::to_string(count) + ",\n";
    for (const std::string& r : records) text += r;
    return text;
}

struct Read {
    bool found;
    RandomRequest request;
};

// Each call starts a new reader at the top of the text, so reads do not affect each other. The
// request is returned even when found is false, because the tests also check what a failed search
// leaves behind.
Read ReadFrom(const std::string& text, u32 entry, u32 difficulty) {
    TextReader reader(reinterpret_cast<const u8*>(text.data()), u32(text.size()));
    Read result{};
    result.found = ReadRequest(reader, entry, difficulty, result.request);
    return result;
}

// The reader's texts come from the default allocator.
class RandomRequestTest : public ::testing::Test {
  protected:
    // Set in the constructor so that the allocator is in place before a test body reads anything;
    // the destructor clears the pointer before the member it points to goes away.
    RandomRequestTest() { gDefaultAllocator = &allocator_; }
    ~RandomRequestTest() override { gDefaultAllocator = nullptr; }
    MemAllocator allocator_{"Request Test"};
};

// Takes only the first noteCount notes, so one comparison checks both the length and the values.
std::vector<int> Notes(const RandomRequest& r) { return std::vector<int>(r.notes, r.notes + r.noteCount); }

// Level 0 uses the short length: song 1 has four notes and a short length of 3, so 8 is left out.
TEST_F(RandomRequestTest, FindsTheRecordOfTheEntrysSongNumber) {
    const std::string text =
        File(3, {Record(6, 2, 3, {0, 1, 2}), Record(1, 3, 4, {5, 6, 7, 8}, "Song one"), Record(2, 1, 1, {9})});
    const Read song1 = ReadFrom(text, kEntrySong1, 0);
    EXPECT_TRUE(song1.found);
    EXPECT_EQ(song1.request.id, 1u);
    EXPECT_STREQ(song1.request.texts[0], "Song one");
    EXPECT_STREQ(song1.request.texts[3], "d");
    EXPECT_EQ(song1.request.shortLength, 3u);
    EXPECT_EQ(song1.request.longLength, 4u);
    EXPECT_EQ(Notes(song1.request), (std::vector<int>{5, 6, 7}));

    // The entry is 2 but its song number is 6. The file also has a record with id 2, so using the
    // entry itself as the id would give the note 9 instead.
    const Read song6 = ReadFrom(text, kEntrySong6, 0);
    EXPECT_TRUE(song6.found);
    EXPECT_EQ(song6.request.id, 6u);
    EXPECT_EQ(Notes(song6.request), (std::vector<int>{0, 1}));
}

TEST_F(RandomRequestTest, TheLongFormAtLevelsTwoAndThree) {
    // The two lengths differ, so the note count shows which was used: 2 at levels 0 and 1, 4 at
    // levels 2 and 3.
    const std::string text = File(1, {Record(1, 2, 4, {2, 3, 4, 5})});
    for (u32 difficulty = 0; difficulty < 4; ++difficulty) {
        SCOPED_TRACE("level " + std::to_string(difficulty));
        const Read r = ReadFrom(text, kEntrySong1, difficulty);
        const bool longForm = difficulty >= 2;
        EXPECT_EQ(r.request.longForm, longForm);
        EXPECT_EQ(r.request.noteCount, longForm ? 4u : 2u);
    }
}

TEST_F(RandomRequestTest, TheSearchEndsAfterTheCountWithTheLastRecordRead) {
    // A count of 40 reads 32 records: the 33rd, the wanted one, is never reached.
    std::vector<std::string> records;
    // The ids run from 100 to 131 and the notes repeat 0 to 9, so the 32nd record has id 131 and
    // the note 31 % 10 = 1, which the checks below look for.
    for (u32 i = 0; i < 32; ++i) records.push_back(Record(100 + i, 1, 1, {int(i % 10)}));
    records.push_back(Record(1, 1, 1, {9}));
    const Read capped = ReadFrom(File(40, records), kEntrySong1, 0);
    EXPECT_FALSE(capped.found);
    EXPECT_EQ(capped.request.id, 131u);
    EXPECT_EQ(Notes(capped.request), (std::vector<int>{1}));

    // Without the wanted id the last of the count's records stays.
    const Read missing =
        ReadFrom(File(2, {Record(5, 1, 1, {3}), Record(7, 1, 1, {4}), Record(1, 1, 1, {0})}), kEntrySong1, 0);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.request.id, 7u);
    EXPECT_EQ(Notes(missing.request), (std::vector<int>{4}));
}

TEST_F(RandomRequestTest, RecordsBeyondTheFieldsAreCutToFit) {
    // A text of 40 characters keeps 31.
    const std::string long40(40, 'x');
    // Making a string from the field also relies on the cut text still ending in a zero.
    const Read cut = ReadFrom(File(1, {Record(1, 1, 1, {0}, long40)}), kEntrySong1, 0);
    EXPECT_TRUE(cut.found);
    EXPECT_EQ(std::string(cut.request.texts[0]), std::string(31, 'x'));

    // Twenty notes keep sixteen, and the next record still reads in step.
    std::vector<int> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(i % 10);
    // Both lengths are 20, so the limit of sixteen comes from the field and not from the chosen
    // length.
    const std::string text = File(2, {Record(6, 20, 20, twenty), Record(1, 2, 2, {8, 9})});
    const Read first = ReadFrom(text, kEntrySong6, 3);
    EXPECT_EQ(first.request.noteCount, 16u);
    EXPECT_EQ(Notes(first.request), std::vector<int>(twenty.begin(), twenty.begin() + 16));
    // Song 1 comes after the long record, so the search must read past all twenty notes. Stopping
    // at sixteen would take the seventeenth as the next record's id.
    const Read next = ReadFrom(text, kEntrySong1, 0);
    EXPECT_TRUE(next.found);
    EXPECT_EQ(Notes(next.request), (std::vector<int>{8, 9}));

    // A length of 12 over 5 notes plays the 5.
    const Read over = ReadFrom(File(1, {Record(1, 12, 12, {0, 1, 2, 3, 4})}), kEntrySong1, 0);
    EXPECT_EQ(over.request.noteCount, 5u);
}

TEST_F(RandomRequestTest, ABrokenRecordEndsTheSearchKeepingTheRecordBefore) {
    struct Case {
        const char* name;
        std::string broken;
    };
    // Each broken record fails at a different point: a note above the range, one below it, a text
    // field without quotes, and a quoted text where a number belongs.
    const Case cases[] = {
        {"a note of 12", Record(7, 2, 2, {1, 12})},
        {"a negative note", Record(7, 2, 2, {-1, 1})},
        {"a text without quotes", "7, a, \"b\", \"c\", \"d\", 2, 2, 1, 1,\n"},
        {"a length that is no number", "7, \"a\", \"b\", \"c\", \"d\", \"2\", 2, 1, 1,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wanted record follows the broken one and lies within the count of 3, so not finding
        // it shows that the search stops there instead of skipping ahead. Id 5 shows that nothing
        // of the half-read record 7 gets into the result.
        const Read after = ReadFrom(File(3, {Record(5, 2, 2, {3, 4}), c.broken, Record(1, 1, 1, {0})}), kEntrySong1, 0);
        EXPECT_FALSE(after.found);
        EXPECT_EQ(after.request.id, 5u);
        EXPECT_EQ(Notes(after.request), (std::vector<int>{3, 4}));

        // Broken first: no record, no notes.
        const Read first = ReadFrom(File(2, {c.broken, Record(1, 1, 1, {0})}), kEntrySong1, 2);
        EXPECT_FALSE(first.found);
        EXPECT_EQ(first.request.id, 0u);
        EXPECT_EQ(first.request.noteCount, 0u);
        // The form follows from the level alone: level 2 sets it even though no record could be
        // read.
        EXPECT_EQ(first.request.longForm, 1);
    }

    // A file that ends inside a record's notes.
    const Read cut =
        ReadFrom(File(2, {Record(5, 2, 2, {3, 4}), "1, \"a\", \"b\", \"c\", \"d\", 2, 2, 3, 1, 2"}), kEntrySong1, 0);
    EXPECT_FALSE(cut.found);
    EXPECT_EQ(cut.request.id, 5u);
}

// Hands out one text as the request file.
class RequestFileSource : public ResourceSource {
  public:
    explicit RequestFileSource(std::string text) : text_(std::move(text)) {
        previous_ = gResourceSource;
        gResourceSource = this;
    }
    ~RequestFileSource() override { gResourceSource = previous_; }
    // The out pointer is cleared first, so a request for another resource returns its error with a
    // null block. Otherwise a new block gets a copy of the text and then its header, and an
    // allocation error is passed on unchanged.
    i16 GetResource(u32 type, const char* name, void** out) override {
        *out = nullptr;
        if (type != kRequestFileType || std::strcmp(name, kRequestFileName) != 0) return kErrNoResourceLibrary;
        if (i16 error = NewResourceBlock(u32(text_.size()), out)) return error;
        std::memcpy(*out, text_.data(), text_.size());
        SetResourceHeader(*out, type, name, u32(text_.size()));
        return 0;
    }

  private:
    std::string text_;
    ResourceSource* previous_;
};

TEST_F(RandomRequestTest, TheApplicationsRequestFileIsRead) {
    // Built after the fixture has set the allocator and destroyed before it is cleared. Entry 5
    // has song number 10, and level 2 takes the long length 2, so both notes are expected; the
    // short length would give only 4.
    RequestFileSource source(File(1, {Record(10, 1, 2, {4, 5})}));
    RandomRequest request;
    EXPECT_TRUE(ReadRequest(5, 2, request));
    EXPECT_EQ(request.id, 10u);
    EXPECT_EQ(Notes(request), (std::vector<int>{4, 5}));
}

TEST_F(RandomRequestTest, WithoutTheFileTheRequestHasNoNotes) {
    RandomRequest request;
    // Starting from 3 shows that a failed read clears the count itself, so a request used before
    // does not keep its old notes.
    request.noteCount = 3;
    EXPECT_FALSE(ReadRequest(5, 0, request));
    EXPECT_EQ(request.noteCount, 0u);
}

}  // namespace
