/*
 * Tests the wave output that the sound factory hands out: its format, its list of static sounds,
 * the secondary buffers it makes and the recovery of lost sound data. Most tests take hold of the
 * shared output with AddRefWaveOutput and give it back with ReleaseWaveOutput at the end; the
 * activation test gets it through a sound the factory created. Formats are read back from the
 * device, not just from return codes. SimulateLoss makes a buffer lose its data, and its argument
 * decides whether a lock can still recover it.
 */
#include "sound/wave_output.h"

#include <gtest/gtest.h>

#include "frame/exceptions.h"
#include "sound/direct_sound.h"
#include "sound/static_sound.h"
#include "sound_fixture.h"

namespace {

using WaveOutputTest = SoundTest;

TEST_F(WaveOutputTest, SetFormatSetsTheOutputOnce) {
    factory_.AddRefWaveOutput();
    CWaveOutputDirectSound* output = factory_.GetWaveOutput();
    ASSERT_NE(output, nullptr);
    // The arguments choose rate, sample size and stereo. The result is 3 when the device was set
    // anew, 0 when it already had that format and 2 when the request is refused.
    EXPECT_EQ(output->SetFormat(3, 1, true), 3);
    const platform::WaveFormat format = Output()->OutputFormat();
    EXPECT_EQ(format.samplesPerSec, 44100u);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.channels, 2);
    // Two channels of 2 bytes make a 4-byte frame, and 44100 frames of 4 bytes make the 176400
    // bytes per second below.
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.avgBytesPerSec, 176400u);
    EXPECT_EQ(output->SetFormat(3, 1, true), 0);

    EXPECT_EQ(output->SetFormat(1, 0, false), 3);  // 22050 Hz, 8-bit mono
    EXPECT_EQ(Output()->OutputFormat().samplesPerSec, 22050u);
    EXPECT_EQ(Output()->OutputFormat().channels, 1);
    EXPECT_EQ(output->SetFormat(1, 5, false), 2);  // 48-bit samples
    EXPECT_EQ(output->SetFormat(-2, 1, true), 2);  // no rate
    // Neither refused call touched the device: it still has the 22050 Hz set before them.
    EXPECT_EQ(Output()->OutputFormat().samplesPerSec, 22050u);
    factory_.ReleaseWaveOutput();
}

TEST_F(WaveOutputTest, NeedsADevice) {
    try {
        // The constructor has to throw here; if it returns, FAIL ends the test.
        CWaveOutputDirectSound output(nullptr);
        FAIL() << "constructed without a device";
    } catch (const CSyntaxException& e) {
        // The text is compared whole, so any change to the message has to be made here too.
        EXPECT_EQ(e.getMessage(), "引数がNULLなのでCWaveOutputDirectSoundのコンストラクトが出来ません");
    }
}

TEST_F(WaveOutputTest, OnlyStaticSoundsAreListed) {
    factory_.AddRefWaveOutput();
    CWaveOutputDirectSound* output = factory_.GetWaveOutput();
    {
        // The inner scope ends the sound's life while the output is still held, so that its
        // destructor can take it off the list.
        CStaticSound sound(output);  // lists itself
        ASSERT_EQ(output->GetSoundList().size(), 1u);
        CNullSound null;
        // A sound of another kind is answered with 1 on adding and removing alike, and the list
        // keeps its one entry.
        EXPECT_EQ(output->AddSound(&null), 1);
        EXPECT_EQ(output->RemoveSound(&null), 1);
        EXPECT_EQ(output->GetSoundList().size(), 1u);
    }
    EXPECT_TRUE(output->GetSoundList().empty());
    factory_.ReleaseWaveOutput();
}

TEST_F(WaveOutputTest, SecondaryBuffersCarryTheOptionsFlags) {
    factory_.AddRefWaveOutput();
    CWaveOutputDirectSound* output = factory_.GetWaveOutput();
    const platform::WaveFormat format = platform::MakePcmFormat(22050, 16, 1);
    struct Case {
        bool focus, pan, frequency;
        std::uint32_t flags;
    };
    // Each option adds its own bits to the common 0x88: focus 0x8000, pan 0x40, frequency 0x20.
    // All three together give 0x80E8.
    const Case cases[] = {{false, false, false, 0x88},
                          {true, false, false, 0x8088},
                          {false, true, false, 0xC8},
                          {false, false, true, 0xA8},
                          {true, true, true, 0x80E8}};
    for (const Case& c : cases) {
        auto options = MakeSmart<CSoundBufferOptions>();
        options->SetGlobalFocus(c.focus);
        options->SetPanControl(c.pan);
        options->SetFrequencyControl(c.frequency);
        smart_ptr<CDirectSoundBuffer> buffer = output->CreateSoundBuffer();
        ASSERT_EQ(buffer->Create(400, &format, true, options), 0);
        // The cast relies on CreateSoundBuffer making a CSecondarySoundBuffer.
        EXPECT_EQ(static_cast<CSecondarySoundBuffer*>(buffer.get())->GetFlags(), c.flags);
        int pan = 0;
        // Without the matching option the buffer refuses the call with 2 instead of ignoring it,
        // for reading the pan as well as setting it.
        EXPECT_EQ(buffer->SetPan(-300), c.pan ? 0 : 2);
        EXPECT_EQ(buffer->GetPan(&pan), c.pan ? 0 : 2);
        EXPECT_EQ(buffer->SetFrequency(11025), c.frequency ? 0 : 2);
    }
    factory_.ReleaseWaveOutput();
}

TEST_F(WaveOutputTest, BuffersReportTheirStatus) {
    factory_.AddRefWaveOutput();
    CWaveOutputDirectSound* output = factory_.GetWaveOutput();
    const platform::WaveFormat format = platform::MakePcmFormat(44100, 16, 2);
    smart_ptr<CDirectSoundBuffer> buffer = output->CreateSoundBuffer();
    EXPECT_EQ(buffer->GetStatus(), 0);  // not made yet
    // Before Create there is nothing to play, which is told apart (1) from a buffer whose data is
    // lost (2, below).
    EXPECT_EQ(buffer->Play(false), 1);
    ASSERT_EQ(buffer->Create(4000, &format, false, output->GetOptions()), 0);
    EXPECT_EQ(buffer->IsValid(), 1);
    EXPECT_EQ(buffer->GetStatus(), 2);
    EXPECT_EQ(buffer->Play(true), 0);
    EXPECT_EQ(buffer->GetStatus(), 3);
    buffer->GetBuffer()->SimulateLoss(false);
    // Loss outranks playing: the status goes from 3 to 1, and Play doesn't restore the data by
    // itself.
    EXPECT_EQ(buffer->GetStatus(), 1);
    EXPECT_EQ(buffer->Play(true), 2);
    // The copy is made from a buffer that is still lost, and it counts as valid all the same.
    smart_ptr<CDirectSoundBuffer> copy = buffer->Duplicate();
    EXPECT_EQ(copy->IsValid(), 1);
    EXPECT_EQ(buffer->SetFormat(&format), 2);  // a secondary buffer keeps its format

    smart_ptr<CDirectSoundBuffer> bad = output->CreateSoundBuffer();
    platform::WaveFormat adpcm = format;
    // Everything but the tag is still a good PCM format, so the tag alone makes Create fail.
    adpcm.formatTag = 2;
    EXPECT_EQ(bad->Create(4000, &adpcm, false, output->GetOptions()), 1);

    CNullSoundBuffer null;
    EXPECT_EQ(null.IsValid(), 0);
    EXPECT_EQ(null.GetStatus(), -1);
    EXPECT_EQ(null.Play(false), -1);
    // Even the null buffer's duplicate is an object that can be called, so no null pointer comes
    // back.
    EXPECT_EQ(null.Duplicate()->IsValid(), 0);
    factory_.ReleaseWaveOutput();
}

TEST_F(WaveOutputTest, ALostLockIsRestoredOnceThenFails) {
    factory_.AddRefWaveOutput();
    CWaveOutputDirectSound* output = factory_.GetWaveOutput();
    const platform::WaveFormat format = platform::MakePcmFormat(44100, 16, 2);
    smart_ptr<CDirectSoundBuffer> buffer = output->CreateSoundBuffer();
    ASSERT_EQ(buffer->Create(4000, &format, true, output->GetOptions()), 0);
    void* p = nullptr;
    void* q = nullptr;
    std::uint32_t n = 0;
    std::uint32_t m = 0;
    buffer->GetBuffer()->SimulateLoss(false);
    // The first try finds the buffer lost; it is restored and locked again, so the caller just
    // sees 0.
    EXPECT_EQ(buffer->Lock(0, 4000, &p, &n, &q, &m), 0);
    // Unlock takes the same two pointers and lengths that Lock gave out.
    EXPECT_EQ(buffer->Unlock(p, n, q, m), 0);
    // This loss can't be restored, so the second try fails as well and Lock gives up with 2 rather
    // than trying on.
    buffer->GetBuffer()->SimulateLoss(true);
    EXPECT_EQ(buffer->Lock(0, 4000, &p, &n, &q, &m), 2);
    factory_.ReleaseWaveOutput();
}

TEST_F(WaveOutputTest, ActivationReloadsLostStaticSounds) {
    AddClip("se.wav", CountingClip(44100, 2, 1000));
    smart_ptr<ISound> sound = factory_.Create("se.wav");
    // Set before the loss, to show that the reload carries the volume over to the new data.
    sound->SetVolume(-1200);
    CWaveOutputDirectSound* output = factory_.GetWaveOutput();
    ASSERT_EQ(output->GetSoundList().size(), 1u);
    auto* staticSound = static_cast<CStaticSound*>(output->GetSoundList().front());
    auto buffer = staticSound->GetSoundBuffer()->GetBuffer();
    buffer->SimulateLoss(false);

    EXPECT_EQ(output->OnMessage(nullptr, CWaveOutputDirectSound::kActivateAppMessage, 0, 0), 0);
    EXPECT_TRUE(staticSound->GetSoundBuffer()->GetBuffer()->IsLost());                          // deactivation: nothing
    EXPECT_EQ(output->WndProc(nullptr, CWaveOutputDirectSound::kActivateAppMessage, 1, 0), 0);  // as the window hook
    // Fetched again after the reload, because the sound may by now hold another buffer than the
    // one that was lost.
    auto reloaded = staticSound->GetSoundBuffer()->GetBuffer();
    ASSERT_FALSE(reloaded->IsLost());
    EXPECT_EQ(sound->GetVolume(), -1200);
    void* p = nullptr;
    void* q = nullptr;
    std::uint32_t n = 0;
    std::uint32_t m = 0;
    // Locks the platform buffer directly, so the restoring done by the wrapper's Lock can't hide a
    // failed reload. Four bytes are one 16-bit stereo frame.
    ASSERT_EQ(reloaded->Lock(0, 4, &p, &n, &q, &m), platform::AudioResult::Ok);
    EXPECT_EQ(static_cast<std::int16_t*>(p)[0], 1);  // the data is back
    reloaded->Unlock(p, n, q, m);
}

}  // namespace
