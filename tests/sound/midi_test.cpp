// MIDI: the file parser and its tempo map, and both MIDI sounds rendering on
// the headless output with the system's General MIDI sound font.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "encoded_fixtures.h"
#include "platform/midi_synth.h"
#include "sound/direct_music.h"
#include "sound/midi_file.h"
#include "sound/midi_output.h"
#include "sound_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBe32(Bytes& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    PutBe32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Header(int format, int tracks, std::uint8_t divHigh, std::uint8_t divLow) {
    return Chunk("MThd", {0, static_cast<std::uint8_t>(format), 0, static_cast<std::uint8_t>(tracks), divHigh, divLow});
}

// Two tracks at 480 ticks a quarter: the tempo track plays two quarters at
// 120 bpm (1000 ms), then two at 240 bpm (500 ms); the other holds a chord
// of piano notes re-struck every quarter, with running status.
Bytes Song() {
    Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // 500000 us a quarter
                   0x87, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,  // at tick 960: 250000
                   0x87, 0x40, 0xFF, 0x2F, 0x00};                   // end at 1920
    Bytes notes = {0x00, 0xC0, 0x00, 0x00, 0xB0, 0x07, 0x7F};
    for (int beat = 0; beat < 4; ++beat) {
        const std::uint8_t delta = beat == 0 ? 0 : 1;  // a quarter after the last chord's start
        const Bytes chord = {delta, 0x90, 60,   110, 0x00, 64,   110,  0x00, 67, 110,                 // running status
                             0x83,  0x5F, 0x80, 60,  0,    0x00, 0x80, 64,   0,  0x00, 0x80, 67, 0};  // 479 ticks on
        notes.insert(notes.end(), chord.begin(), chord.end());
    }
    notes.insert(notes.end(), {0x01, 0xFF, 0x2F, 0x00});
    Bytes out = Header(1, 2, 0x01, 0xE0);
    const Bytes a = Chunk("MTrk", tempo), b = Chunk("MTrk", notes);
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

}  // namespace

TEST(MidiFile, TheTempoMapGivesTheLength) {
    const Bytes song = Song();
    CMidiFile file;
    ASSERT_EQ(file.Parse(song.data(), song.size()), 0);
    EXPECT_EQ(file.GetTrackCount(), 2);
    EXPECT_EQ(file.LengthMs(), 1500);
    EXPECT_EQ(file.TickToMicros(480), 500000u);
    EXPECT_EQ(file.TickToMicros(1440), 1250000u);
    ASSERT_FALSE(file.Events().empty());
    EXPECT_EQ(file.Events().front().status, 0xC0);
    // Chords at 0, 480, 960 and 1440 ticks: 0, 500, 1000 and 1250 ms.
    std::vector<std::uint64_t> chords;
    for (const MidiEvent& e : file.Events())
        if (e.status == 0x90 && e.data1 == 60) chords.push_back(e.micros / 1000);
    EXPECT_EQ(chords, (std::vector<std::uint64_t>{0, 500, 1000, 1250}));
}

TEST(MidiFile, DamagedOrUnsupportedFilesAreRefused) {
    const Bytes track = Chunk("MTrk", {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    auto file = [&](const Bytes& header, const Bytes& body) {
        Bytes out = header;
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    Bytes cut = file(Header(0, 1, 0, 96), track);
    cut.resize(cut.size() - 3);
    struct Case {
        const char* what;
        Bytes bytes;
        int result;
    };
    const Case cases[] = {
        {"good", file(Header(0, 1, 0, 96), track), 0},
        {"not MIDI", file(Chunk("RIFF", {0, 0, 0, 0, 0, 0}), track), 1},
        {"chunk past the end", cut, 2},
        {"number over 4 bytes", file(Header(0, 1, 0, 96), Chunk("MTrk", {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 1, 1})),
         2},
        {"data without status", file(Header(0, 1, 0, 96), Chunk("MTrk", {0x00, 0x3C, 0x40})), 2},
        {"note cut short", file(Header(0, 1, 0, 96), Chunk("MTrk", {0x00, 0x90, 0x3C})), 2},
        {"division 0", file(Header(0, 1, 0, 0), track), 2},
        {"format 2", file(Header(2, 1, 0, 96), track), 3},
        {"no tracks", Header(0, 1, 0, 96), 3},
    };
    for (const Case& c : cases) {
        CMidiFile parsed;
        EXPECT_EQ(parsed.Parse(c.bytes.data(), c.bytes.size()), c.result) << c.what;
    }
    // SMPTE timing: 25 frames of 40 ticks, 1000 ticks a second.
    const Bytes smpte = file(Header(0, 1, 0xE7, 40), Chunk("MTrk", {0x87, 0x68, 0xFF, 0x2F, 0x00}));
    CMidiFile parsed;
    ASSERT_EQ(parsed.Parse(smpte.data(), smpte.size()), 0);
    EXPECT_EQ(parsed.LengthMs(), 1000);
}

class MidiTest : public SoundTest {
protected:
    void SetUp() override {
        if (platform::MidiSynth::SoundFontPath().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
        CDirectMusic::ForgetProbe();
        // A file of the test's own: ctest runs the suite's tests at once,
        // and one rewriting a shared file under another's read broke it.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        name_ = fixtures::WriteTemp("song_" + test + ".mid", Song());
    }
    void Advance(std::uint32_t ms) { clock_->Advance(ms); }
    std::string name_;
};

TEST_F(MidiTest, ThePerformanceKindPlaysPausesLoopsAndSeeks) {
    smart_ptr<ISound> sound = factory_.Create(name_);
    ASSERT_EQ(sound->GetType(), 2);
    EXPECT_EQ(sound->GetLength(), 1500);
    EXPECT_EQ(sound->GetCurrentPos(), -2);
    Output()->ClearCapture();
    ASSERT_EQ(sound->Play(), 0);
    Advance(400);
    EXPECT_TRUE(sound->IsPlay());
    EXPECT_EQ(sound->GetCurrentPos(), 400);
    const auto heard = Heard();
    EXPECT_GT(Peak(heard, 0, heard.size()), 1000) << "a rendered stretch is silent";

    // Stop is a pause: Replay goes on from where it was, Play from 0.
    ASSERT_EQ(sound->Stop(), 0);
    EXPECT_FALSE(sound->IsPlay());
    Advance(300);
    ASSERT_EQ(sound->Replay(), 0);
    Advance(100);
    EXPECT_EQ(sound->GetCurrentPos(), 500);

    // Seeking from a pause plays on from the new place.
    sound->Pause();
    ASSERT_EQ(sound->SetCurrentPos(1200), 0);
    EXPECT_TRUE(sound->IsPlay());
    Advance(100);
    EXPECT_EQ(sound->GetCurrentPos(), 1300);

    // Without the loop flag the piece ends; with it it starts again.
    Advance(300);
    EXPECT_FALSE(sound->IsPlay());
    sound->SetLoopPlay(true);
    ASSERT_EQ(sound->Play(), 0);
    Advance(1700);
    EXPECT_TRUE(sound->IsPlay());
    EXPECT_EQ(sound->GetCurrentPos(), 200);

    EXPECT_EQ(sound->SetVolume(-600), 0);
    EXPECT_EQ(sound->GetVolume(), -600);
    sound->SetVolume(0);
}

TEST_F(MidiTest, TheSequencerKindOpensLazilyAndLoopsOnCompletion) {
    smart_ptr<ISound> sound = factory_.CreateSound(1);
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->Open(name_), 0);
    EXPECT_EQ(sound->GetType(), 1);
    EXPECT_EQ(sound->GetLength(), -1);  // no device until it plays
    EXPECT_EQ(sound->Stop(), 1);
    EXPECT_EQ(sound->SetVolume(-100), -1);
    EXPECT_EQ(sound->GetVolume(), 0);

    ASSERT_EQ(sound->Play(), 0);
    EXPECT_EQ(sound->GetLength(), 1500);
    Advance(600);
    ASSERT_EQ(sound->Pause(), 0);
    Advance(500);
    EXPECT_EQ(sound->GetCurrentPos(), 600);
    ASSERT_EQ(sound->Replay(), 0);
    Advance(1000);
    // Completed without the loop flag: stopped, its position kept at the end.
    EXPECT_FALSE(sound->IsPlay());
    EXPECT_EQ(sound->GetCurrentPos(), 1500);

    sound->SetLoopPlay(true);
    ASSERT_EQ(sound->Play(), 0);
    Advance(1600);
    EXPECT_TRUE(sound->IsPlay());
    EXPECT_EQ(sound->GetCurrentPos(), 100);
    // The loop flag counts at completion, also when set while playing.
    sound->SetLoopPlay(false);
    Advance(1500);
    EXPECT_FALSE(sound->IsPlay());
}

// Said with what the file holds when that is another kind of sound, as the
// name's ending chose the MIDI reader.
TEST_F(MidiTest, AFileThatIsNoMidiOpensToNothing) {
    smart_ptr<ISound> sound = factory_.CreateMIDI();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sound->Open(fixtures::WriteTemp("bad.mid", Bytes(64, 0x42))), 2);
    EXPECT_EQ(sound->Open(fixtures::WriteTemp("wave.mid", fixtures::Wave(1, 1, 8000, {0, 0, 0, 0}))), 2);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string folder = ::testing::TempDir();
    EXPECT_EQ(said,
              "morvel: sound \"" + folder + "bad.mid\" not loaded: not a standard MIDI file\nmorvel: sound \"" +
                  folder +
                  "wave.mid\" not loaded: not a standard MIDI file: it holds WAVE data, and a name ending in .mid "
                  "is read as MIDI only (rename the file, or convert it to what its name says)\n");
    EXPECT_EQ(sound->Open(fixtures::WriteTemp("nothere/x.mid", {})), 1);
    EXPECT_EQ(sound->Play(), -2);
    EXPECT_FALSE(sound->IsPlay());
}
