// Sequence sprites: a request that waits for the playing sequence's exit and goes
// through the transition the table names, chaining by next id, "any" targets, sequence
// cues, and tables from resources (swapped once, walked within their size) and from
// the caller (left alone).
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/EventHandler.h"
#include "engine/drawables/SequenceSprite.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tests/drawables/SpriteFakes.h"
#include "tools/lib/SequenceTableWriter.h"

namespace {

// In the next column kNone means no sequence follows. The "any" case table also uses the same
// value, 0xFFFF, as its mark for "not left".
constexpr u16 kNone = 0xFFFF;
// Counts as "any" only as the target of a transition. The backward loop's mode, u16(-2), has the
// same bits, so the column decides the meaning.
constexpr u16 kAny = 0xFFFE;

// A transition is {wanted id, frame, id to go through}: {0, 48, 10} reads "when 0 is wanted at
// frame 48, play 10 first". Left out, the record has no transitions and a request goes straight to
// its target at the exit frame.
SequenceRecordSpec Record(std::array<u16, 7> fixed, std::vector<std::array<u16, 3>> transitions = {}) {
    return SequenceRecordSpec{fixed, std::move(transitions)};
}

// id, first, last, delay, mode, next, exit, transitions.
const std::vector<SequenceRecordSpec> kHero = {
    Record({0, 0, 3, 0, 2, kNone, 0}),                // idle loop
    Record({1, 32, 48, 0, 1, 2, 48}, {{0, 48, 10}}),  // once; to 0 through 10
    Record({2, 20, 23, 0, 2, kNone, 20}),             // loop
    Record({10, 50, 53, 0, 1, kNone, 53}),            // the way from 1 to 0
    Record({11, 20, 23, 0, u16(-2), kNone, 20}),      // backward loop
};

// The table as a caller holds it: words in the machine's order.
std::vector<u16> NativeWords(const std::vector<SequenceRecordSpec>& records) {
    // The writer produces big-endian bytes, as a resource holds them. Each pair becomes one word
    // here, so the result suits the constructor that takes a pointer and does no swapping.
    const std::vector<u8> bytes = BuildSequenceTable(records);
    std::vector<u16> words;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(LoadBE16(&bytes[i]));
    return words;
}

// Notes each done event; a reaction may run while it is delivered.
class DoneLog : public EventHandler {
  public:
    // Keeps the address of the counter, not its value, so the log follows each later increment and
    // reset of the fixture's tick.
    explicit DoneLog(const int* clock) : EventHandler(false, false, false, 0, 0), clock_(clock) {}
    bool HandleEvent(Event* e) override {
        EXPECT_EQ(e->type, 60u);
        ticks.push_back(*clock_);
        // Runs after the tick is noted and before the sprite gets control back, so a request made
        // here can still change where the ending sequence goes.
        if (react) react();
        return true;
    }
    std::vector<int> ticks;
    std::function<void()> react;

  private:
    const int* clock_;
};

class SequenceSpriteTest : public DrawablesTest {
  protected:
    // Builds a sprite over the fixture's own copy of the words, because the sprite gets only a
    // pointer to them. Each call replaces the sprite of the last one, so earlier returned pointers
    // must not be used afterwards. Neither tick nor the log is reset; tests that loop over cases
    // do that themselves.
    SequenceSprite* Make(const std::vector<SequenceRecordSpec>& records) {
        words_ = NativeWords(records);
        sprite_ = std::make_unique<SequenceSprite>(words_.data(), new TestFrames(60), true, nullptr, 1);
        sprite_->doneEvent.target = &log;
        return sprite_.get();
    }
    // One tick; "sequence:frame" afterwards.
    std::string Tick(SequenceSprite& s) {
        // Counted before Animate, so events and sounds delivered during the call carry the number
        // of this tick.
        ++tick;
        s.Animate(nullptr);
        return State(s);
    }
    static std::string State(SequenceSprite& s) {
        return std::to_string(s.GetPlayingSequence()) + ":" + std::to_string(s.frame);
    }
    // Ticks until `until` (inclusive); the states of every tick from `from` on.
    std::vector<std::string> TicksTo(SequenceSprite& s, int until, int from) {
        // `until` is an absolute tick number, not a count: at tick 17, TicksTo(s, 22, 18) runs
        // five ticks. A `from` beyond `until` just runs the sprite and returns nothing.
        std::vector<std::string> out;
        while (tick < until) {
            std::string state = Tick(s);
            if (tick >= from) out.push_back(state);
        }
        return out;
    }
    // Shows the first frame without using up a tick. Sequence 1 started at tick 0 therefore shows
    // 32 at tick 0 and 32 + n at tick n, up to 48 at tick 16.
    void Start(SequenceSprite& s, u16 id) {
        s.PlaySequence(id);
        s.DrawClipped(canvas.Port(), nullptr, false);
    }

    // The one clock of a test: the done log and the fake play lists read it through pointers.
    int tick = 0;
    DoneLog log{&tick};
    Canvas canvas{16, 16, 8};
    std::vector<u16> words_;
    std::unique_ptr<SequenceSprite> sprite_;
};

using States = std::vector<std::string>;

TEST_F(SequenceSpriteTest, ARequestWaitsForTheExitAndGoesThroughTheNamedTransition) {
    SequenceSprite* s = Make(kHero);
    Start(*s, 1);
    EXPECT_EQ(State(*s), "1:32");
    TicksTo(*s, 8, 9);
    // Asked for at frame 40, eight frames before the exit at 48.
    s->RequestSequence(0);
    EXPECT_EQ(TicksTo(*s, 16, 15), (States{"1:47", "1:48"})) << "the request waits";
    EXPECT_TRUE(log.ticks.empty());
    EXPECT_EQ(Tick(*s), "10:50") << "left at 48 through 10";
    EXPECT_EQ(log.ticks, std::vector<int>{17}) << "sequence 1 was still running: its end is reported";
    // The wanted id stays 0 while 10 plays; that is what carries the sprite on at 10's own exit,
    // frame 53. Record 10 has no transitions, so from there it goes directly to 0.
    EXPECT_EQ(s->GetWantedSequence(), 0);
    EXPECT_EQ(TicksTo(*s, 22, 18), (States{"10:51", "10:52", "10:53", "0:0", "0:1"})) << "from 10's exit on to 0";
    // Sequence 10 plays once too, so its end is reported as well, on the tick that shows 0's first
    // frame.
    EXPECT_EQ(log.ticks, (std::vector<int>{17, 21}));
    EXPECT_EQ(TicksTo(*s, 26, 23), (States{"0:2", "0:3", "0:0", "0:1"})) << "0 loops";
}

TEST_F(SequenceSpriteTest, APlayOnceSequenceChainsToItsNextOneFramePeriodAfterItsLastFrame) {
    struct Case {
        const char* name;
        bool askForZeroOnDone;
        const char* afterEnd;
    };
    const Case cases[] = {
        {"next", false, "2:20"},
        {"the done event's receiver asks for 0", true, "10:50"},
    };
    for (const Case& c : cases) {
        tick = 0;
        log.ticks.clear();
        SequenceSprite* s = Make(kHero);
        // Captures this round's locals by reference. Each round installs a new one, and the last
        // is cleared after the loop, so none is called once its locals are gone.
        log.react = [&] {
            if (c.askForZeroOnDone) s->RequestSequence(0);
        };
        Start(*s, 1);
        // Both cases show 48 at tick 16 and part at tick 17. With no request the next id leads to
        // 2; a request for 0 made during the event beats it, and the transition {0, 48, 10} leads
        // to 10.
        EXPECT_EQ(TicksTo(*s, 17, 16), (States{"1:48", c.afterEnd})) << c.name;
        EXPECT_EQ(log.ticks, std::vector<int>{17}) << c.name << ": one done event";
    }
    log.react = nullptr;
}

TEST_F(SequenceSpriteTest, NextIdsChainOnlyFromSequencesThatStop) {
    struct Case {
        const char* name;
        SequenceRecordSpec record;
        int ticks;
        const char* state;
        size_t doneEvents;
        bool stopped;
    };
    // The tick counts follow from the frames. 4..6 played once shows 6 at tick 2 and ends at tick
    // 3, so six ticks also show that it rests. The loop 8, 9 shows 9 on odd ticks, hence 9 after
    // nine. With next 77 the id is taken over though no record has it, and the frame stays at 5.
    const Case cases[] = {
        {"a still sequence chains at the next tick", Record({5, 7, 7, 0, 0, 2, 7}), 1, "2:20", 0, false},
        {"next equal to its own id is ignored", Record({5, 4, 6, 0, 1, 5, 6}), 6, "5:6", 1, true},
        {"a loop never stops, so never chains", Record({5, 8, 9, 0, 2, 2, 9}), 9, "5:9", 0, false},
        {"next names no sequence of the table", Record({5, 4, 5, 0, 1, 77, 5}), 4, "77:5", 1, true},
    };
    for (const Case& c : cases) {
        std::vector<SequenceRecordSpec> records = kHero;
        records.insert(records.begin(), c.record);
        // Only the number of events is compared here, so the tick can run on from case to case.
        log.ticks.clear();
        SequenceSprite* s = Make(records);
        Start(*s, 5);
        std::string state;
        for (int t = 0; t < c.ticks; ++t) state = Tick(*s);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(log.ticks.size(), c.doneEvents) << c.name;
        EXPECT_EQ(!s->IsPlaying(), c.stopped) << c.name;
        if (c.stopped) {
            EXPECT_EQ(Tick(*s), c.state) << c.name << ": and stays";
        }
    }
}

TEST_F(SequenceSpriteTest, AnyTargetsMakeExitsAndNameTheWay) {
    struct Case {
        const char* name;
        SequenceRecordSpec record;
        u16 via;
    };
    // The exit field is 15 in all cases but the second, so leaving at 12 needs a triple there. An
    // "any" triple that turns 12 into an exit is used up by that: alone, its 30 is ignored and the
    // sprite goes straight to 3. Once 12 is an exit, a further triple names the way, and one for
    // the wanted id stops the search before the later "any" with 31.
    const Case cases[] = {
        {"an any triple makes its frame an exit", Record({5, 10, 15, 0, 2, kNone, 15}, {{kAny, 12, 30}}), 3},
        {"at the exit frame an any triple names the way", Record({5, 10, 15, 0, 2, kNone, 12}, {{kAny, 12, 31}}), 31},
        {"the first makes the exit, the second names the way",
         Record({5, 10, 15, 0, 2, kNone, 15}, {{kAny, 12, 30}, {kAny, 12, 31}}), 31},
        {"a triple for the wanted sequence ends the walk",
         Record({5, 10, 15, 0, 2, kNone, 15}, {{kAny, 12, 30}, {3, 12, 32}, {kAny, 12, 31}}), 32},
        {"triples at other frames do not count", Record({5, 10, 15, 0, 2, kNone, 15}, {{3, 13, 32}}), 0xFFFF},
    };
    for (const Case& c : cases) {
        std::vector<SequenceRecordSpec> records = kHero;
        records.push_back(c.record);
        // All four possible destinations start at frame 40, so only the playing id tells which way
        // was taken.
        for (u16 id : {3, 30, 31, 32}) records.push_back(Record({id, 40, 41, 0, 2, kNone, 40}));
        log.ticks.clear();
        tick = 0;
        SequenceSprite* s = Make(records);
        Start(*s, 5);
        // Moves to frame 11, so that the request is pending when frame 12 comes up and the tick
        // after it shows the decision.
        Tick(*s);
        s->RequestSequence(3);
        EXPECT_EQ(Tick(*s), "5:12") << c.name;
        const std::string left = Tick(*s);
        if (c.via == 0xFFFF) {
            EXPECT_EQ(left, "5:13") << c.name;
        } else {
            EXPECT_EQ(left, std::to_string(c.via) + ":40") << c.name << ": left at 12";
            // Holds on both routes: through 30, 31 or 32 the sprite is still on its way to 3, and
            // on the direct route it is already there.
            EXPECT_EQ(s->GetWantedSequence(), 3) << c.name;
        }
        EXPECT_TRUE(log.ticks.empty()) << c.name << ": a loop cut short reports nothing";
    }
}

TEST_F(SequenceSpriteTest, SequenceCuesPlayEachTimeTheirSequenceShowsItsStartFrame) {
    FakePlayList sounds(&tick);
    SequenceSprite* s = Make(kHero);
    // Adding the same cue twice keeps one, and a cue without a play list is not taken. Four calls
    // therefore leave a count of 2.
    s->AddSequenceEvent(2, &sounds, 200);
    s->AddSequenceEvent(2, &sounds, 200);
    s->AddSequenceEvent(11, &sounds, 211);
    s->AddSequenceEvent(11, nullptr, 99);
    // Bound to the frame alone, so it sounds in sequence 2 and in 11 alike, whenever 20 comes up.
    s->AddFrameEvent(20, &sounds, 120);
    EXPECT_EQ(s->sequenceEventCount, 2u);
    EXPECT_EQ(s->GetStartFrame(11), 23u) << "backward: the larger frame";
    EXPECT_EQ(s->GetStartFrame(2), 20u);
    // An id that is not in the table gives 0, which is also a valid frame, so the result does not
    // tell whether the sequence exists.
    EXPECT_EQ(s->GetStartFrame(99), 0u);

    Start(*s, 2);
    TicksTo(*s, 8, 0);
    EXPECT_EQ(sounds.played, (std::vector<PlayedSound>{
                                 {0, 200, -1}, {0, 120, -1}, {4, 200, -1}, {4, 120, -1}, {8, 200, -1}, {8, 120, -1}}))
        << "at the start and each loop, the sequence's cue before the frame's";

    sounds.played.clear();
    // Starts at tick 8 on frame 23 and counts down: 20 is reached at ticks 11 and 15, and 23 again
    // at tick 12.
    Start(*s, 11);
    TicksTo(*s, 15, 0);
    EXPECT_EQ(sounds.played, (std::vector<PlayedSound>{{8, 211, -1}, {11, 120, -1}, {12, 211, -1}, {15, 120, -1}}))
        << "sequence 2's cue stays silent while 11 passes its frame";

    sounds.played.clear();
    // Frame 20 is still showing from sequence 11 at tick 15, so nothing new appears and neither
    // cue sounds.
    Start(*s, 2);
    EXPECT_TRUE(sounds.played.empty()) << "a sequence starting on the frame already shown";

    s->RemoveSequenceEvent(2, &sounds, 200);
    EXPECT_EQ(s->sequenceEventCount, 1u);
    // Frame 20 returns at tick 19, now with only the frame's own cue left.
    TicksTo(*s, 19, 0);
    EXPECT_EQ(sounds.played, (std::vector<PlayedSound>{{19, 120, -1}}));
}

TEST_F(SequenceSpriteTest, TablesFromResourcesAreSwappedOnceAndCallerTablesAreLeftAlone) {
    AddResource(FourCC("ASEQ"), "Hero.seq", BuildSequenceTable(kHero));
    const std::vector<u16> callers = NativeWords(kHero);
    std::vector<u16> words = callers;
    // The second round opens the same resource again. Words swapped a second time would show up at
    // once: 32 (0x0020) would read as 8192 (0x2000).
    for (int i = 0; i < 2; ++i) {
        SequenceSprite fromResource(FourCC("ASEQ"), "Hero.seq", new TestFrames(60), true, nullptr, 1);
        SequenceSprite fromCaller(words.data(), new TestFrames(60), true, nullptr, 1);
        for (SequenceSprite* s : {&fromResource, &fromCaller}) {
            u16 info[6];
            // The six words are the record without its id: first, last, delay, mode, next, exit.
            s->GetSequenceInfo(1, info);
            EXPECT_EQ(std::vector<u16>(info, info + 6), (std::vector<u16>{32, 48, 0, 1, 2, 48}));
            s->PlaySequence(10);
            EXPECT_EQ(s->frame, 50u);
        }
        EXPECT_EQ(words, callers) << "the caller's table is not swapped";
    }
    SequenceSprite missing(FourCC("ASEQ"), "Gone.seq", new TestFrames(60), true, nullptr, 1);
    missing.RequestSequence(1);
    missing.Animate(nullptr);
    EXPECT_FALSE(missing.IsPlaying());
    // Filled with ones so that the zeros below prove the call clears the array for an unknown
    // sequence.
    u16 info[6] = {1, 1, 1, 1, 1, 1};
    missing.GetSequenceInfo(1, info);
    EXPECT_EQ(std::vector<u16>(info, info + 6), std::vector<u16>(6, 0));
}

TEST_F(SequenceSpriteTest, AResourceTableIsWalkedOnlyWithinItsSize) {
    // 22 bytes of the first record, then the second one's seven words and two triples.
    const std::vector<u8> full = BuildSequenceTable(
        {Record({1, 2, 3, 0, 1, kNone, 3}, {{4, 3, 5}}), Record({2, 6, 7, 0, 1, kNone, 7}, {{4, 7, 5}, {0, 6, 1}})});
    // The first record takes 14 bytes of fixed words, 6 for its triple and 2 for its end word, 22
    // in all. The full table is 52 bytes, and the last 4 are the end words of the second record
    // and of the table.
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        bool first, second;
        int secondTransitions;
        // Tells whether the triple {4, 7, 5} was read: 5 if it was, 4 if the table ends before it
        // and the request goes straight to its target. It is not checked where the second record
        // cannot be found.
        u16 playingAtFrame7;  // after a request for 4
    };
    auto cut = [&](size_t n) { return std::vector<u8>(full.begin(), full.begin() + long(n)); };
    const Case cases[] = {
        {"whole", full, true, true, 2, 5},
        {"without the end words", cut(full.size() - 4), true, true, 2, 5},
        {"cut inside the second triple", cut(22 + 14 + 6 + 2), true, true, 1, 5},
        {"an odd size after the fixed words", cut(22 + 14 + 1), true, true, 0, 4},
        {"cut inside the second record's fixed words", cut(22 + 10), true, false, 0, 0},
        {"only the end word", {0xFF, 0xFF}, false, false, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A name of its own for each case, so that each sprite opens its own bytes and not those
        // of an earlier case.
        const std::string name = "T" + std::to_string(n++) + ".seq";
        AddResource(FourCC("ASEQ"), name, c.bytes);
        SequenceSprite s(FourCC("ASEQ"), name.c_str(), new TestFrames(10), true, nullptr, 1);
        EXPECT_EQ(s.FindSequence(1) != nullptr, c.first) << c.name;
        const u16* second = s.FindSequence(2);
        ASSERT_EQ(second != nullptr, c.second) << c.name;
        if (!second) continue;
        // Walks the sprite's table with the sprite's own word count, so the limit under test is
        // the one the sprite worked out from the resource size.
        SequenceTable table(s.table, s.tableWords);
        SequenceTransition t;
        int count = 0;
        while (table.GetTransition(second, u32(count), &t)) ++count;
        EXPECT_EQ(count, c.secondTransitions) << c.name;
        s.PlaySequence(2);
        s.RequestSequence(4);
        // Enough ticks to get past the exit at frame 7. Neither 4 nor 5 has a record, so the id
        // reached there stays until it is checked.
        for (int i = 0; i < 3; ++i) s.Animate(nullptr);
        EXPECT_EQ(s.GetPlayingSequence(), c.playingAtFrame7) << c.name;
    }
}

TEST_F(SequenceSpriteTest, AnEmptyTableNeverPlaysButTheSpriteStillAnimates) {
    SequenceSprite* s = Make({});
    s->RequestSequence(0);
    // Plays frames directly, without a sequence, so the animation does not depend on the table.
    s->Play(0, 3, 0, kPlayLoop);
    EXPECT_EQ(TicksTo(*s, 3, 1), (States{"0:0", "0:1", "0:2"})) << "the wanted id becomes the playing one, unplayed";
    // The playing id is 0 by now, yet no such record exists: the id alone does not prove that
    // FindSequence will succeed.
    EXPECT_EQ(s->FindSequence(0), nullptr);
}

}  // namespace
