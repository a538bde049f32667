/*
 * Checks how an effect number and a phase become one call, first for trans::Dispatch over a table
 * of recording functions, then for CTransBlt::Blt over registered objects. A phase up to 256
 * reaches a table effect unchanged; above that, the effect gets 0 or 512 - phase, or its partner
 * gets 512 - phase. The recorders share one global record, which is reset before calls are
 * counted. The registry and the random generator are shared by the process as well, so the tests
 * clear the first behind them and seed the second before relying on it.
 */
#include "game/transitions/trans_blt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <utility>

#include "frame/crt_random.h"
#include "frame/sin_table.h"
#include "game/transitions/trans_effect_table.h"
#include "tests/game/transitions/transition_test_support.h"

using transtest::RecordingSurface;

namespace {

// What the last recording effect function saw.
struct Seen {
    int effect = -1;
    CSurface* dst = nullptr;
    CSurface* src = nullptr;
    int x = 0, y = 0, phase = 0, mode = 0, alpha = 0;
    const Rect* clip = nullptr;
    int calls = 0;
};
Seen seen;

// One instance per effect number, so the function itself tells which table entry was called. The
// result 1000 + N cannot be mistaken for the 1 that Dispatch returns when it calls nothing.
template <int N>
int RecordEffect(CSurface* dst, CSurface* src, int x, int y, int phase, int mode, int alpha, const Rect* clip) {
    seen = Seen{N, dst, src, x, y, phase, mode, alpha, clip, seen.calls + 1};
    return 1000 + N;
}

template <std::size_t... N>
TransEffectTable RecordingTable(std::index_sequence<N...>) {
    return TransEffectTable{&RecordEffect<static_cast<int>(N)>...};
}

const TransEffectTable& Recorders() {
    static const TransEffectTable table = RecordingTable(std::make_index_sequence<CTransBlt::kEffectCount>());
    return table;
}

// Calls the dispatcher over the recording table; {effect called, phase
// given}, or {-1, result} when nothing was called.
std::pair<int, int> Folded(int effect, int phase) {
    static RecordingSurface dst, src;
    seen = Seen{};
    const int result = trans::Dispatch(Recorders(), effect, &dst, &src, 0, 0, phase, 0, 255, nullptr);
    if (seen.calls == 0) return {-1, result};
    EXPECT_EQ(result, 1000 + seen.effect);
    return {seen.effect, seen.phase};
}

// The second-half rule of every effect, written out from the effect list.
const std::set<int> kNone = {0,  1,  2,  3,  4,  6,  12, 24, 25, 28, 29, 30, 31, 32, 33, 34, 35, 46, 47,
                             48, 49, 50, 51, 52, 53, 61, 62, 63, 64, 65, 66, 69, 70, 79, 80, 81, 82};
const std::set<int> kSame = {5, 7, 17, 18, 19, 20, 21, 54, 55, 56, 57, 58, 59, 60, 67, 68};
// A pair holds in both directions: 8 at phase 300 becomes 9 at 212, and 9 at 257 becomes 8 at 255.
const std::pair<int, int> kPartners[] = {{8, 9},   {10, 11}, {22, 23}, {26, 27}, {36, 37}, {38, 39}, {40, 41}, {42, 43},
                                         {44, 45}, {13, 16}, {14, 15}, {71, 72}, {73, 74}, {75, 76}, {77, 78}};

TEST(TransBltDispatch, FirstHalfPhasesReachTheEffectUnchanged) {
    for (int effect = 0; effect < CTransBlt::kEffectCount; ++effect) {
        for (int phase : {-7, 0, 1, 128, 255, 256}) {
            EXPECT_EQ(Folded(effect, phase), std::make_pair(effect, phase)) << effect << " at " << phase;
        }
    }
}

TEST(TransBltDispatch, SecondHalfFollowsEachEffectsRule) {
    int partnered = 0;
    for (int effect = 0; effect < CTransBlt::kEffectCount; ++effect) {
        int partner = -1;
        for (auto [a, b] : kPartners) {
            if (a == effect) partner = b;
            if (b == effect) partner = a;
        }
        const bool none = kNone.count(effect) > 0, same = kSame.count(effect) > 0;
        // The three lists must split the numbers without gap or overlap, so a new effect has to be
        // entered in exactly one. Without a single rule, expected below would have no meaning.
        ASSERT_EQ(int(none) + int(same) + int(partner >= 0), 1) << "effect " << effect << " has one rule";
        // 257 is the first folded phase and 512 folds to 0. 600 folds to -88, which pins that the
        // result is not clamped at 0.
        for (int phase : {257, 300, 511, 512, 600}) {
            std::pair<int, int> expected;
            if (none)
                expected = {effect, 0};
            else
                expected = {same ? effect : partner, 512 - phase};
            EXPECT_EQ(Folded(effect, phase), expected) << effect << " at " << phase;
        }
        partnered += partner >= 0;
    }
    // Fifteen pairs give thirty numbers; a number in two pairs, or one beyond the table, would
    // lower the count.
    EXPECT_EQ(partnered, 30);
}

TEST(TransBltDispatch, WorkedFolds) {
    struct Case {
        int effect, phase, calledEffect, calledPhase;
    } cases[] = {
        {8, 300, 9, 212}, {13, 300, 16, 212}, {71, 300, 72, 212}, {5, 300, 5, 212}, {12, 300, 12, 0}, {9, 257, 8, 255},
        {16, 512, 13, 0}, {72, 300, 71, 212}, {15, 300, 14, 212}, {1, 300, 1, 0},   {82, 257, 82, 0}, {54, 513, 54, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Folded(c.effect, c.phase), std::make_pair(c.calledEffect, c.calledPhase))
            << c.effect << " at " << c.phase;
    }
}

// 40 at phase 400 goes to its partner 41 at 512 - 400 = 112, hence the result 1041. The other
// numbers differ from each other, so swapped arguments would be noticed.
TEST(TransBltDispatch, ArgumentsAndResultPassThrough) {
    RecordingSurface dst, src;
    const Rect clip{1, 2, 3, 4};
    seen = Seen{};
    EXPECT_EQ(trans::Dispatch(Recorders(), 40, &dst, &src, -5, 7, 400, 2, 99, &clip), 1041);
    EXPECT_EQ(seen.effect, 41);
    EXPECT_EQ(seen.dst, &dst);
    EXPECT_EQ(seen.src, &src);
    EXPECT_EQ(seen.x, -5);
    EXPECT_EQ(seen.y, 7);
    EXPECT_EQ(seen.phase, 112);
    EXPECT_EQ(seen.mode, 2);
    EXPECT_EQ(seen.alpha, 99);
    EXPECT_EQ(seen.clip, &clip);
}

TEST(TransBltDispatch, NumbersWithoutEffectReturnOneAndCallNothing) {
    for (int effect : {83, 84, 1000, INT_MAX, -1, -2, INT_MIN}) {
        EXPECT_EQ(Folded(effect, 128), std::make_pair(-1, 1)) << effect;
    }
    RecordingSurface dst, src;
    TransEffectTable holes = Recorders();
    holes[20] = nullptr;
    seen = Seen{};
    EXPECT_EQ(trans::Dispatch(holes, 20, &dst, &src, 0, 0, 128, 0, 255, nullptr), 1);
    EXPECT_EQ(seen.calls, 0);
    // Through the partner rule into a missing entry as well.
    holes[9] = nullptr;
    // 8 has an entry, but phase 300 leads to 9, which has none. The check for a missing entry
    // therefore has to come after the fold.
    EXPECT_EQ(trans::Dispatch(holes, 8, &dst, &src, 0, 0, 300, 0, 255, nullptr), 1);
    EXPECT_EQ(seen.calls, 0);
}

TEST(TransBltDispatch, MissingSurfacesReachNoEffect) {
    RecordingSurface surface;
    seen = Seen{};
    EXPECT_EQ(trans::Dispatch(Recorders(), 5, nullptr, &surface, 0, 0, 128, 0, 255, nullptr), 1);
    EXPECT_EQ(trans::Dispatch(Recorders(), 5, &surface, nullptr, 0, 0, 256, 0, 255, nullptr), 1);
    // This call does not go through the recorders, so seen cannot tell whether anything was drawn;
    // the surface's own list of calls does.
    EXPECT_EQ(CTransBlt::Blt(46, &surface, nullptr, 0, 0, 128, 0, 255, nullptr), 1);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_TRUE(surface.calls.empty());
}

class RecordingEffect : public CTransEffect {
public:
    explicit RecordingEffect(int result) : result(result) {}
    int Blt(CSurface* d, CSurface* s, int px, int py, int ph, int m, int a, const Rect* c) override {
        dst = d, src = s, x = px, y = py, phase = ph, mode = m, alpha = a, clip = c;
        ++calls;
        return result;
    }
    int result;
    CSurface *dst = nullptr, *src = nullptr;
    int x = 0, y = 0, phase = 0, mode = 0, alpha = 0, calls = 0;
    const Rect* clip = nullptr;
};

// The registry outlives a test. Without the clearing, leftover entries would shift the numbers of
// the next test's objects, since -1 means the first entry.
class TransBltRegistry : public ::testing::Test {
protected:
    void TearDown() override { CTransBlt::Registry().clear(); }
};

TEST_F(TransBltRegistry, StartsEmpty) {
    EXPECT_TRUE(CTransBlt::Registry().empty());
    RecordingSurface dst, src;
    EXPECT_EQ(CTransBlt::Blt(-1, &dst, &src, 0, 0, 128, 0, 255, nullptr), 1);
    EXPECT_TRUE(dst.calls.empty());
}

// Entry k answers to the number -(k + 1), so -1 is first and -2 is second. Phase 400 stays 400
// here, where a table effect would get 112 or 0.
TEST_F(TransBltRegistry, NegativeNumbersSelectObjectsWithTheUnfoldedPhase) {
    auto* first = new RecordingEffect(7);
    auto* second = new RecordingEffect(-3);
    CTransBlt::Registry().push_back(smart_ptr<CTransEffect>(first, true));
    CTransBlt::Registry().push_back(smart_ptr<CTransEffect>(second, true));
    RecordingSurface dst, src;
    const Rect clip{0, 0, 5, 5};

    EXPECT_EQ(CTransBlt::Blt(-2, &dst, &src, 3, 4, 400, 1, 77, &clip), -3);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(second->phase, 400);
    EXPECT_EQ(second->dst, &dst);
    EXPECT_EQ(second->src, &src);
    EXPECT_EQ(second->x, 3);
    EXPECT_EQ(second->y, 4);
    EXPECT_EQ(second->mode, 1);
    EXPECT_EQ(second->alpha, 77);
    EXPECT_EQ(second->clip, &clip);

    EXPECT_EQ(CTransBlt::Blt(-1, &dst, &src, 0, 0, 600, 0, 255, nullptr), 7);
    EXPECT_EQ(first->phase, 600);
    EXPECT_EQ(CTransBlt::Blt(-3, &dst, &src, 0, 0, 10, 0, 255, nullptr), 1);
    EXPECT_EQ(first->calls + second->calls, 2);
}

TEST_F(TransBltRegistry, EmptyHandleInTheRegistryIsNoObject) {
    CTransBlt::Registry().emplace_back();
    RecordingSurface dst, src;
    EXPECT_EQ(CTransBlt::Blt(-1, &dst, &src, 0, 0, 10, 0, 255, nullptr), 1);
}

// The numbers a script may name: what Blt draws with, and nothing else.
TEST_F(TransBltRegistry, HasEffectIsTheNumbersThatDraw) {
    for (int effect : {0, 54, 82}) EXPECT_TRUE(CTransBlt::HasEffect(effect)) << effect;
    for (int effect : {83, 1000, INT_MAX, -1, INT_MIN}) EXPECT_FALSE(CTransBlt::HasEffect(effect)) << effect;
    CTransBlt::Registry().push_back(smart_ptr<CTransEffect>(new RecordingEffect(0), true));
    // Takes the number -2, so the checks below tell an empty entry inside the registry from -3,
    // which lies past its end.
    CTransBlt::Registry().emplace_back();
    EXPECT_TRUE(CTransBlt::HasEffect(-1));
    EXPECT_FALSE(CTransBlt::HasEffect(-2)) << "an empty handle";
    EXPECT_FALSE(CTransBlt::HasEffect(-3));
}

TEST(TransBltTables, RandomTableIsTheGeneratorsFirst256ValuesAfterSeedZero) {
    CTransBlt::InitTables();
    const std::int32_t* table = CTransBlt::RandTable();
    ASSERT_NE(table, nullptr);
    // The generator written out: state * 214013 + 2531011, bits 16..30.
    std::uint32_t state = 0;
    for (int i = 0; i < 256; ++i) {
        state = state * 214013u + 2531011u;
        // An entry keeps the low 8 bits of a 15-bit number and so lies in 0..255. The second
        // number is 7719, which leaves 39.
        EXPECT_EQ(table[i], static_cast<std::int32_t>((state >> 16) & 0x7fff & 0xff)) << i;
    }
    EXPECT_EQ(table[0], 38);  // 2531011 >> 16 = 38
    // Building again changes nothing and does not reseed the generator.
    crt::Srand(1234);
    // The first number after seed 1234. It comes again below only if InitTables neither draws from
    // the generator nor reseeds it.
    const int expected = crt::Rand();
    crt::Srand(1234);
    CTransBlt::InitTables();
    EXPECT_EQ(crt::Rand(), expected);
    EXPECT_EQ(CTransBlt::RandTable(), table);
}

// The first build restarts the game's generator at seed 0 and leaves it after
// the 256 numbers drawn; run in a fresh process so that this is the first.
TEST(TransBltTablesDeathTest, FirstBuildReseedsTheGeneratorOnce) {
    // This style runs the test program afresh for the child, so tables built by earlier tests are
    // not carried over as a plain fork would do.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first build must discard seed 99: 256 numbers from state 0 fill the table, so the next
    // Rand has to be the 257th. In the second build the seed must survive. The child reports
    // through its exit code, and 0 means that both checks held.
    EXPECT_EXIT(
        {
            crt::Srand(99);
            CTransBlt::InitTables();
            std::uint32_t state = 0;
            for (int i = 0; i < 257; ++i) state = state * 214013u + 2531011u;
            const bool continued = crt::Rand() == static_cast<int>((state >> 16) & 0x7fff);
            crt::Srand(99);
            const int first = crt::Rand();
            crt::Srand(99);
            CTransBlt::InitTables();
            std::exit(continued && crt::Rand() == first ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// 65536 stands for 1.0. Entries 0, 128 and 256 are the cosine at the start, a quarter turn and
// half a turn, so a full turn takes 512 steps. Comparing addresses rules out a separate copy.
TEST(TransBltTables, SinTableIsTheSharedCosine) {
    const CSinTable& table = CTransBlt::SinTable();
    EXPECT_EQ(table[0], 65536);
    EXPECT_EQ(table[256], -65536);
    EXPECT_EQ(table[128], 0);
    EXPECT_EQ(&table, &CSinTable::Get());
}

}  // namespace
