/*
 * Checks which sound the factory makes for a name or a kind number, and how long the devices
 * behind the sounds live. A sound takes references on the devices it needs when it is created and
 * gives them back when its last smart_ptr goes, so the tests read the factory's counts around each
 * creation and release. The MIDI results depend on the sound font path and on a remembered probe,
 * both shared by the whole process; the two fixtures therefore set them up and restore them around
 * each test. The last test drops the factory first and plays on with a sound it made.
 */
#include "sound/sound_factory.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/midi_synth.h"
#include "sound/direct_music.h"
#include "sound/direct_sound.h"
#include "sound/wave_output.h"
#include "sound/wave_sound.h"
#include "sound_fixture.h"

namespace {

// The calls that act report success with 0, while position, length and volume setting answer -1.
// The loop flag is the one thing seen to be kept: it reads back true once set.
TEST(NullSound, DoesNothingAndSaysSo) {
    CNullSound sound;
    EXPECT_EQ(sound.Open("x.wav"), 0);
    EXPECT_EQ(sound.Play(), 0);
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_FALSE(sound.IsLoopPlay());
    EXPECT_EQ(sound.SetLoopPlay(true), 0);
    EXPECT_TRUE(sound.IsLoopPlay());
    EXPECT_EQ(sound.SetCurrentPos(10), -1);
    EXPECT_EQ(sound.GetCurrentPos(), -1);
    EXPECT_EQ(sound.GetLength(), -1);
    EXPECT_EQ(sound.SetVolume(0), -1);
    EXPECT_EQ(sound.GetVolume(), -10000);
    EXPECT_EQ(sound.GetType(), 0);
    EXPECT_EQ(sound.GetFileName(), "");
}

TEST(SoundTime, ConvertsBothWays) {
    CNullSound sound;
    // Starting from 9 shows that each of the four outputs is really written. 3723004 ms is 1 *
    // 3600000 + 2 * 60000 + 3 * 1000 + 4.
    int h = 9, m = 9, s = 9, ms = 9;
    ASSERT_EQ(sound.ConvertToMMSS(3723004, h, m, s, ms), 0);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(ms, 4);
    int back = 0;
    ASSERT_EQ(sound.ConvertFromMMSS(back, h, m, s, ms), 0);
    EXPECT_EQ(back, 3723004);

    // A refused conversion must leave its outputs alone: four sevens still add up to 28, and back
    // keeps its 5.
    h = m = s = ms = 7;
    EXPECT_EQ(sound.ConvertToMMSS(-1, h, m, s, ms), -1);
    EXPECT_EQ(h + m + s + ms, 28);  // untouched
    back = 5;
    EXPECT_EQ(sound.ConvertFromMMSS(back, 0, -1, 0, 0), -1);
    EXPECT_EQ(back, 5);
    ASSERT_EQ(sound.ConvertToMMSS(59999, h, m, s, ms), 0);
    // One sum checks three fields: it is 59 only when hours and minutes are 0, so 59999 ms does
    // not round up to a minute.
    EXPECT_EQ(h * 1000 + m * 100 + s, 59);
    EXPECT_EQ(ms, 999);
}

// A machine without a General MIDI sound font: no MIDI output can be made.
class SoundFactoryTest : public SoundTest {
protected:
    // The probe's answer is remembered across tests, so it is dropped after the path changes; a
    // yes left by an earlier test would still let the MIDI kinds be tried.
    SoundFactoryTest() {
        platform::MidiSynth::SetSoundFontPath("");
        CDirectMusic::ForgetProbe();
    }
    // Puts back the usual path and drops the answer found without a font, so that later tests
    // probe afresh.
    ~SoundFactoryTest() override {
        platform::MidiSynth::ResetSoundFontPath();
        CDirectMusic::ForgetProbe();
    }
};

// The ending counts in either case and only at the very end of the name: "title.MID" is MIDI,
// while "b.midi" and "dir.mid/voice" go to the wave sound.
TEST_F(SoundFactoryTest, TheSuffixChoosesTheKind) {
    struct Case {
        const char* name;
        int type;
    };
    // No MIDI output can be made here, so MIDI names give the null sound.
    const Case cases[] = {{"bgm/title.MID", 0}, {"a.mid", 0},  {"b.midi", 5},
                          {"nodot", 5},         {"se.wav", 5}, {"dir.mid/voice", 5}};
    for (const Case& c : cases) {
        smart_ptr<ISound> sound = factory_.Create(c.name);
        ASSERT_TRUE(sound) << c.name;
        EXPECT_EQ(sound->GetType(), c.type) << c.name;
    }
}

TEST_F(SoundFactoryTest, KindsAndTheLiveList) {
    // CreateSound gives an empty pointer for a kind it cannot make (1 and 2 need MIDI output) and
    // for an unknown number, unlike CreateMIDI, which falls back to a null sound.
    EXPECT_FALSE(factory_.CreateSound(1));
    EXPECT_FALSE(factory_.CreateSound(2));
    EXPECT_FALSE(factory_.CreateSound(7));
    smart_ptr<ISound> null = factory_.CreateSound(0);
    ASSERT_TRUE(null);
    EXPECT_EQ(null->GetType(), 0);
    smart_ptr<ISound> wave = factory_.CreateWave();
    EXPECT_EQ(wave->GetType(), 5);
    smart_ptr<ISound> midi = factory_.CreateMIDI();  // the fall-back null sound: not listed
    EXPECT_EQ(midi->GetType(), 0);
    // The list follows the order of creation and does not keep its sounds alive: releasing the
    // last smart_ptr takes the entry out. The failed creations above left none.
    ASSERT_EQ(factory_.GetSoundList().size(), 2u);
    EXPECT_EQ(factory_.GetSoundList().front(), null.get());
    EXPECT_EQ(factory_.GetSoundList().back(), wave.get());
    null.Release();
    EXPECT_EQ(factory_.GetSoundList().size(), 1u);
    wave.Release();
    EXPECT_TRUE(factory_.GetSoundList().empty());
}

TEST_F(SoundFactoryTest, DevicesLiveWhileTheirSoundsDo) {
    // No device exists until a sound needs one. Each wave sound then counts once on the wave
    // output and once on the sound device, so two sounds give 2 and 2.
    EXPECT_EQ(factory_.GetDirectSound(), nullptr);
    smart_ptr<ISound> a = factory_.CreateWave();
    smart_ptr<ISound> b = factory_.CreateWave();
    ASSERT_NE(factory_.GetWaveOutput(), nullptr);
    ASSERT_NE(factory_.GetDirectSound(), nullptr);
    EXPECT_EQ(factory_.GetWaveOutputCount(), 2);
    EXPECT_EQ(factory_.GetDirectSoundCount(), 2);
    a.Release();
    EXPECT_NE(factory_.GetWaveOutput(), nullptr);
    b.Release();
    EXPECT_EQ(factory_.GetWaveOutput(), nullptr);
    EXPECT_EQ(factory_.GetDirectSound(), nullptr);
    EXPECT_EQ(factory_.GetDirectSoundCount(), 0);

    factory_.AddRefDirectMusic();  // holds the sound device too
    EXPECT_NE(factory_.GetDirectSound(), nullptr);
    smart_ptr<ISound> c = factory_.CreateWave();
    // One reference comes from the MIDI slot and one from the wave sound; releasing the sound
    // leaves 1, and releasing the slot ends the device.
    EXPECT_EQ(factory_.GetDirectSoundCount(), 2);
    c.Release();
    EXPECT_NE(factory_.GetDirectSound(), nullptr);  // still held by the MIDI slot
    factory_.ReleaseDirectMusic();
    EXPECT_EQ(factory_.GetDirectSound(), nullptr);
    factory_.ReleaseDirectMusic();  // one release too many changes nothing
    EXPECT_EQ(factory_.GetDirectSoundCount(), 0);

    // A count that fell to 0 does not retire the factory: the next sound starts both devices
    // again.
    smart_ptr<ISound> d = factory_.CreateWave();  // made again
    EXPECT_NE(factory_.GetWaveOutput(), nullptr);
    EXPECT_EQ(factory_.GetDirectSound()->GetStatus(), 0);
}

TEST_F(SoundFactoryTest, OptionsAndStreamMode) {
    smart_ptr<CSoundBufferOptions> options = factory_.GetOptions();
    // Setting the options the factory already holds must not free them on the way; the checks
    // after it still use the same object.
    factory_.SetOptions(options);  // self-assignment
    EXPECT_TRUE(factory_.GetOptions() == options);
    EXPECT_TRUE(factory_.GetStreamFactory() == options->GetStreamFactory());
    options->SetPanControl(true);
    smart_ptr<ISound> sound = factory_.CreateWave();
    // The wave output shares the factory's options object rather than a copy, which the comparison
    // of the pointers shows.
    EXPECT_TRUE(factory_.GetWaveOutput()->GetOptions() == options);

    EXPECT_FALSE(factory_.IsStreamMode());
    factory_.SetStreamMode(true);
    EXPECT_TRUE(factory_.IsStreamMode());
    smart_ptr<ISound> streamed = factory_.CreateWave();
    // The cast relies on CreateWave returning a CWaveSound. Stream mode changes only the
    // implementation inside, type 4 here; the front still reports 5.
    auto* front = static_cast<CWaveSound*>(streamed.get());
    EXPECT_TRUE(front->IsStreamMode());
    EXPECT_EQ(front->GetImplementation()->GetType(), 4);
    EXPECT_EQ(streamed->GetType(), 5);
}

// The references the factory's devices hold: the sound device, the MIDI
// device and the wave output.
struct Counts {
    int sound, music, wave;
    bool operator==(const Counts&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Counts; a failed comparison then prints the three counts by name.
void PrintTo(const Counts& c, std::ostream* os) {
    *os << "{sound " << c.sound << ", music " << c.music << ", wave " << c.wave << "}";
}

// A machine with a General MIDI sound font: both MIDI kinds play on the one
// MIDI device, which holds the sound device as the wave output does.
class SoundFactoryMidiTest : public SoundTest {
protected:
    SoundFactoryMidiTest() { CDirectMusic::ForgetProbe(); }
    // The path is reset here too, because a test of this fixture replaces it.
    ~SoundFactoryMidiTest() override {
        platform::MidiSynth::ResetSoundFontPath();
        CDirectMusic::ForgetProbe();
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests below may rely on a font
        // being there.
        if (platform::MidiSynth::SoundFontPath().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
    }

    Counts Held() const {
        // The order must match the fields of Counts: sound, music, wave.
        return {factory_.GetDirectSoundCount(), factory_.GetDirectMusicCount(), factory_.GetWaveOutputCount()};
    }
};

TEST_F(SoundFactoryMidiTest, EachSoundDropsItsDeviceReferencesOnce) {
    struct Case {
        int kind;
        Counts one;  // the references one sound of the kind holds
    };
    // A MIDI sound of either kind counts on the MIDI device and the sound device, a wave sound on
    // the wave output and the sound device. Two wave sounds thus hold {2, 0, 2}.
    const Case cases[] = {{1, {1, 1, 0}}, {2, {1, 1, 0}}, {3, {1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        smart_ptr<ISound> a = factory_.CreateSound(c.kind);
        ASSERT_TRUE(a);
        smart_ptr<ISound> copy = a;  // a copy takes no reference of its own
        smart_ptr<ISound> b = factory_.CreateSound(c.kind);
        ASSERT_TRUE(b);
        EXPECT_EQ(Held(), (Counts{2 * c.one.sound, 2 * c.one.music, 2 * c.one.wave}));
        a.Release();
        EXPECT_EQ(Held(), (Counts{2 * c.one.sound, 2 * c.one.music, 2 * c.one.wave})) << "the copy still holds it";
        copy.Release();
        // Only now is the first sound destroyed, as its second pointer is gone; what is left is
        // the share of b alone.
        EXPECT_EQ(Held(), c.one);
        b.Release();
        EXPECT_EQ(Held(), (Counts{0, 0, 0}));
        EXPECT_EQ(factory_.GetDirectSound(), nullptr);
        EXPECT_EQ(factory_.GetDirectMusic(), nullptr);
        EXPECT_EQ(factory_.GetWaveOutput(), nullptr);
    }

    // The kinds side by side share the sound device.
    smart_ptr<ISound> midi = factory_.CreateMIDI();
    EXPECT_EQ(midi->GetType(), 2);
    smart_ptr<ISound> wave = factory_.CreateWave();
    // The MIDI sound's {1, 1, 0} and the wave sound's {1, 0, 1} add up to {2, 1, 1}.
    EXPECT_EQ(Held(), (Counts{2, 1, 1}));
    midi.Release();
    EXPECT_EQ(Held(), (Counts{1, 0, 1}));
    EXPECT_NE(factory_.GetDirectSound(), nullptr);
    wave.Release();
    EXPECT_EQ(Held(), (Counts{0, 0, 0}));
}

TEST_F(SoundFactoryMidiTest, AMidiDeviceThatCannotStartKeepsNoReference) {
    // The order matters: the probe must answer yes before the path is emptied, and must not be
    // forgotten in between. Creation then gets as far as starting the device, fails there, and has
    // to give back what it had taken.
    ASSERT_TRUE(CDirectMusic::CanUseDirectMusic());  // remembered: the kinds are tried ...
    platform::MidiSynth::SetSoundFontPath("");       // ... but the device finds no sound font
    EXPECT_FALSE(factory_.CreateSound(2));
    EXPECT_FALSE(factory_.CreateSound(1));
    EXPECT_EQ(Held(), (Counts{0, 0, 0}));
    EXPECT_EQ(factory_.GetDirectSound(), nullptr);
    smart_ptr<ISound> fallback = factory_.CreateMIDI();
    EXPECT_EQ(fallback->GetType(), 0);
    EXPECT_EQ(Held(), (Counts{0, 0, 0}));
}

TEST(SoundFactoryLifetime, SoundsMayOutliveTheFactory) {
    platform::SelectBackend(platform::Backend::Headless);
    // This test has no fixture, so it brings its own clock; sound time moves only when Advance is
    // called.
    platform::ScopedVirtualClock clock;
    smart_ptr<ISound> survivor;
    {
        CSoundFactory factory;
        auto* streams = new FakeStreamFactory;
        // 4410 frames at 44100 Hz last 100 ms, so advancing by 50 ms lands in the middle of the
        // clip.
        streams->clips["a.wav"] = CountingClip(44100, 2, 4410);
        factory.GetOptions()->SetStreamFactory(smart_ptr<CSoundStreamFactory>(streams, true));
        survivor = factory.Create("a.wav");
        survivor->SetLoopPlay(true);
        survivor->Play();
    }
    // The factory is gone by now, so whatever the sound needs to go on playing must be kept alive
    // by the sound itself.
    clock->Advance(50);
    EXPECT_TRUE(survivor->IsPlay());
    EXPECT_GT(survivor->GetCurrentPos(), 0);
    survivor.Release();  // the devices go now, under the sanitizers without a fault
}

}  // namespace
