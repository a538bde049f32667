// The stream readers on fixtures made here: WAVE, MP3 (raw, tagged, inside
// RIFF) and Ogg Vorbis through the plug-in, chosen by the stream factory.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "encoded_fixtures.h"
#include "frame/dll_manager.h"
#include "frame/event.h"
#include "platform/file_system.h"
#include "sound/acm_stream.h"
#include "sound/mpeg_audio_header.h"
#include "sound/riff_wave.h"
#include "sound/sound_stream_factory.h"
#include "sound/wave_stream.h"

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kFrames = 44100;  // one second

// Signal-to-noise ratio in dB of got against want (frames from wantFrom on),
// over the samples both have.
double Snr(const std::vector<std::int16_t>& want, std::size_t wantFrom, const std::vector<std::int16_t>& got,
           int channels) {
    double signal = 0, noise = 0;
    // wantFrom * channels must not pass the end of want, as the unsigned subtraction would wrap.
    const std::size_t n = std::min(got.size(), want.size() - wantFrom * channels);
    for (std::size_t i = 0; i < n; ++i) {
        const double w = want[wantFrom * channels + i];
        signal += w * w;
        noise += (w - got[i]) * (w - got[i]);
    }
    // Nothing read gives -100, which fails the thresholds used here. The floor of 1 under the
    // noise avoids a division by zero for identical samples. A result of 20 means that the noise
    // has a hundredth of the signal's energy.
    return n == 0 ? -100.0 : 10.0 * std::log10(signal / std::max(noise, 1.0));
}

// Makes a single Read, which counts in bytes, two per sample. A negative result, as from a stream
// with nothing loaded, becomes an empty vector.
std::vector<std::int16_t> ReadSome(ISoundStream& stream, std::size_t samples) {
    std::vector<std::int16_t> out(samples);
    const int n = stream.Read(out.data(), static_cast<std::uint32_t>(samples * 2));
    out.resize(n > 0 ? static_cast<std::size_t>(n) / 2 : 0);
    return out;
}

}  // namespace

TEST(WaveStream, DeliversTheSamplesAndSeeksOnFrames) {
    const auto pcm = fixtures::Sine(kRate, 2, kFrames);
    // The upper-case ending checks that the factory picks the reader without regard to case.
    const std::string name = fixtures::WriteTemp("sine.WAV", fixtures::Wave(1, 2, kRate, fixtures::Bytes(pcm)));
    CSoundStreamFactory factory;
    smart_ptr<ISoundStream> stream = factory.CreateStream(name);
    ASSERT_NE(stream->GetFormat(), nullptr);
    EXPECT_EQ(stream->GetLength(), 1000);
    EXPECT_EQ(fixtures::DecodeAll(*stream), pcm);
    EXPECT_EQ(stream->SetCurrentPos(250), 0);
    // 250 ms at 44100 Hz is frame 11025, and two channels make that sample 22050.
    EXPECT_EQ(ReadSome(*stream, 8), std::vector<std::int16_t>(pcm.begin() + 11025 * 2, pcm.begin() + 11025 * 2 + 8));
    EXPECT_EQ(stream->SetCurrentPos(1000), 2);
}

TEST(RiffWave, ChunkWalkRefusesOrClampsDamagedImages) {
    const auto payload = fixtures::Bytes(fixtures::Sine(8000, 1, 100));
    const auto good = fixtures::Wave(1, 1, 8000, payload);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> image;
        int result;
    };
    std::vector<std::uint8_t> notWave = good;
    // Byte 8 begins the form type, so "WAVE" no longer matches while the RIFF mark before it does.
    notWave.at(8) = 'A';
    std::vector<std::uint8_t> shortFormat = good;
    shortFormat[16] = 12;  // 'fmt ' claims 12 bytes
    // Ends before the header of the data chunk is complete, so the walk runs out of chunks without
    // finding one.
    std::vector<std::uint8_t> noData(good.begin(), good.begin() + 38);
    // The sizes in the headers still claim the 50 missing bytes. The parser must cut the data
    // length down to what is there.
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 50);
    const Case cases[] = {
        {"good", good, 0},
        {"not WAVE", notWave, 2},
        {"tiny", {'R', 'I', 'F', 'F'}, 2},
        {"fmt under 16 bytes", shortFormat, 3},
        {"no data chunk", noData, 5},
        {"data cut short", truncated, 0},
    };
    for (const Case& c : cases) {
        RiffWave riff;
        EXPECT_EQ(ParseRiffWave(c.image.data(), static_cast<std::uint32_t>(c.image.size()), riff), c.result) << c.what;
        if (c.result == 0) {
            // The fields of riff are checked on success alone; whatever the header claimed, the
            // data must end inside the image.
            EXPECT_LE(riff.dataOffset + riff.dataLength, c.image.size()) << c.what;
        }
    }
    // A reader of the cut file delivers the bytes there, no more.
    CWaveStream stream;
    ASSERT_EQ(stream.Load(fixtures::WriteTemp("cut.wav", truncated)), 0);
    // 200 bytes of samples less the 50 cut off: 150 bytes, or 75 samples.
    EXPECT_EQ(fixtures::DecodeAll(stream).size() * 2, payload.size() - 50);
}

TEST(MpegAudioHeader, SkipsId3TagsAndReadsTheFirstFrame) {
    // ID3v2 of syncsafe size 00 00 02 01 = 257: the audio starts at 267.
    std::vector<std::uint8_t> image = {'I', 'D', '3', 3, 0, 0, 0, 0, 2, 1};
    // Syncsafe bytes carry seven bits each, so 2 * 128 + 1 = 257, and the tag's own 10-byte header
    // makes 267.
    image.resize(267, 0);
    const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};  // layer III, 128 kbit/s, 44100, joint stereo
    image.insert(image.end(), header, header + 4);
    image.resize(267 + 1000, 0);
    MpegAudioInfo info;
    ASSERT_EQ(ParseMpegAudio(image.data(), static_cast<std::uint32_t>(image.size()), info), 0);
    EXPECT_EQ(info.skip, 267u);
    EXPECT_EQ(info.audioLength, 1000u);
    // Four bytes past the start of the audio, just behind the frame header.
    EXPECT_EQ(info.dataOffset, 271u);
    EXPECT_EQ(info.bitrate, 128u);
    EXPECT_EQ(info.sampleRate, 44100u);
    EXPECT_EQ(info.channels, 2);
    // The length counts the 996 bytes after the header. kbit/s are bits per millisecond, so 996 *
    // 8 / 128 gives 62 ms after cutting.
    EXPECT_EQ(info.lengthMs, 996u * 8 / 128);
    EXPECT_EQ(info.format.wfx.formatTag, 85);
    EXPECT_EQ(info.format.wfx.extraSize, 12);
    // 144000 * 128 / 44100 is 417.96, cut to 417 bytes.
    EXPECT_EQ(info.format.blockSize, 144000 * 128 / 44100);
    EXPECT_EQ(info.format.codecDelay, 1393);
    // An ID3v1 tag at the end leaves the audio length.
    std::memcpy(&image[image.size() - 128], "TAG", 3);
    ASSERT_EQ(ParseMpegAudio(image.data(), static_cast<std::uint32_t>(image.size()), info), 0);
    EXPECT_EQ(info.audioLength, 1000u - 128);
    // A version 4 tag with a footer adds 10 more.
    image[3] = 4;
    // The footer flag, in the tag's flags byte. The audio would then start at 277, among zeros.
    image[5] = 0x10;
    EXPECT_EQ(ParseMpegAudio(image.data(), static_cast<std::uint32_t>(image.size()), info), 1);  // 277 holds no header
}

TEST(MpegAudioHeader, RefusesHeadersItCannotTrust) {
    struct Case {
        const char* what;
        std::uint8_t b1, b2, b3;
    };
    const Case cases[] = {
        {"free bitrate", 0xFB, 0x00, 0x64}, {"bad bitrate", 0xFB, 0xF0, 0x64}, {"reserved rate", 0xFB, 0x9C, 0x64},
        {"MPEG-2", 0xF3, 0x90, 0x64},       {"no layer", 0xF9, 0x90, 0x64},
    };
    // Each case differs in one byte from FF FB 90 64, the header that the test above accepts, so
    // the refusal comes from that byte.
    for (const Case& c : cases) {
        std::vector<std::uint8_t> image(400, 0);
        image[0] = 0xFF;
        image[1] = c.b1;
        image[2] = c.b2;
        image[3] = c.b3;
        MpegAudioInfo info;
        EXPECT_EQ(ParseMpegAudio(image.data(), 400, info), 1) << c.what;
    }
    std::vector<std::uint8_t> tiny(128, 0xFF);
    MpegAudioInfo info;
    EXPECT_EQ(ParseMpegAudio(tiny.data(), 128, info), 1);
    // The largest syncsafe size, 2^28 - 1, points far past the 400 bytes. The parser must refuse
    // it and not look for a header there.
    std::vector<std::uint8_t> hugeTag = {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
    hugeTag.resize(400, 0);
    EXPECT_EQ(ParseMpegAudio(hugeTag.data(), 400, info), 1);
}

TEST(AcmStream, DecodesMp3ExactlyAndSeeksToTheSample) {
    const auto pcm = fixtures::Sine(kRate, 2, kFrames);
    const auto mp3 = fixtures::EncodeMp3(pcm, 2, kRate);
    ASSERT_FALSE(mp3.empty());
    CSoundStreamFactory factory;
    smart_ptr<ISoundStream> stream = factory.CreateStream(fixtures::WriteTemp("sine.mp3", mp3));
    ASSERT_NE(stream->GetFormat(), nullptr);
    EXPECT_EQ(stream->GetFormat()->samplesPerSec, kRate);
    EXPECT_EQ(stream->GetFormat()->channels, 2);
    EXPECT_EQ(stream->GetFormat()->bitsPerSample, 16);
    // Exactly the length of the source: the silence an MP3 encoder adds at both ends is not
    // counted, and the sample count below shows that it is not delivered either.
    EXPECT_EQ(stream->GetLength(), 1000);
    const auto decoded = fixtures::DecodeAll(*stream);
    EXPECT_EQ(decoded.size(), pcm.size());
    // MP3 does not keep the exact samples, so the comparison is by noise. A decode shifted in time
    // would fail it too.
    EXPECT_GT(Snr(pcm, 0, decoded, 2), 20.0);
    ASSERT_EQ(stream->SetCurrentPos(500), 0);
    EXPECT_EQ(stream->GetCurrentPos(), 500);
    // 500 ms is frame 22050. The 4096 samples read are 2048 stereo frames from there.
    EXPECT_GT(Snr(pcm, 22050, ReadSome(*stream, 4096), 2), 20.0);
    EXPECT_EQ(stream->SetCurrentPos(1000), 2);
}

// Started inside a variable-bitrate file, the stream gives exactly the
// samples a decode from the start gives from that point: the frames it needs
// first (their bit reservoir and the filter overlap) are decoded, not guessed.
TEST(AcmStream, AStartInsideAVbrFileGivesTheSamplesOfADecodeFromTheStart) {
    // Mono at the smallest quality: the smallest frames, the farthest reach back.
    const auto pcm = fixtures::LoudAndQuiet(kRate, 1, kFrames);
    const auto mp3 = fixtures::EncodeMp3(pcm, 1, kRate, 0, 9);
    ASSERT_FALSE(mp3.empty());
    const std::string path = fixtures::WriteTemp("vbr.mp3", mp3);
    // Decoded once from the start, this stream is the reference for the starts below.
    CACMStream whole;
    ASSERT_EQ(whole.Load(path), 0);
    const auto reference = fixtures::DecodeAll(whole);
    ASSERT_EQ(reference.size(), pcm.size());
    // An MP3 frame of 1152 samples lasts about 26 ms, so steps of 7 ms put the starts at changing
    // places within the frames.
    for (int ms = 0; ms < 1000; ms += 7) {
        SCOPED_TRACE(ms);
        // A new stream for each start, so that nothing decoded for an earlier position can help.
        CACMStream stream;
        ASSERT_EQ(stream.Load(path), 0);
        ASSERT_EQ(stream.SetCurrentPos(ms), 0);
        // Rounded down to a sample: 7 ms is 308.7 and starts at 308.
        const std::size_t from = static_cast<std::size_t>(ms) * kRate / 1000;
        // Near the end fewer than 8192 samples remain: from 994 ms, sample 43835, there are 265.
        const auto got = ReadSome(stream, std::min<std::size_t>(8192, reference.size() - from));
        // Without this, an empty read would pass the comparison below, with both sides 0.
        ASSERT_FALSE(got.empty());
        std::size_t firstDiff = got.size();
        for (std::size_t i = 0; i < got.size(); ++i)
            if (got[i] != reference[from + i]) {
                firstDiff = i;
                break;
            }
        // The text after << is evaluated only when the check fails, and then firstDiff is a valid
        // index.
        EXPECT_EQ(firstDiff, got.size()) << "sample " << firstDiff << ": " << got[firstDiff] << " instead of "
                                         << reference[from + firstDiff];
    }
}

// A sound no reader takes plays as silence, and says once on stderr which
// file and why.
TEST(SoundStreamFactory, AnUnreadableSoundIsReportedOnce) {
    const auto wave = fixtures::Wave(1, 1, kRate, fixtures::Bytes(fixtures::Sine(kRate, 1, 100)));
    // 30 bytes end inside the body of the format chunk, so no usable format can be read.
    const std::vector<std::uint8_t> cut(wave.begin(), wave.begin() + 30);
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
    // Headers that read but give a format no buffer plays.
    std::vector<std::uint8_t> noChannels = wave, badBlock = wave;
    // Bytes 22 and 23 hold the channel count, byte 32 the low half of the block size. One 16-bit
    // channel needs blocks of 2 bytes, so 3 contradicts the rest.
    noChannels[22] = noChannels[23] = 0;
    badBlock[32] = 3;
    const struct {
        const char* leaf;
        const std::vector<std::uint8_t>* bytes;  // null: no such file
        const char* why;
    } cases[] = {
        {"gone.wav", nullptr, "not found, neither as a file nor in an archive"},
        {"cut.wav", &cut, "damaged WAVE data; it plays as silence"},
        {"picture.wav", &png, "it holds PNG data, not a sound the game streams"},
        {"nochannels.wav", &noChannels,
         "a damaged WAVE header: it gives 0 channels, 16-bit samples at 44100 Hz in blocks of 2 bytes"},
        {"badblock.wav", &badBlock,
         "a damaged WAVE header: it gives 1 channel, 16-bit samples at 44100 Hz in blocks "
         "of 3 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        // The first case gets a path without a file being written there.
        const std::string name = c.bytes ? fixtures::WriteTemp(c.leaf, *c.bytes)
                                         : platform::SystemPathFromHost(::testing::TempDir() + c.leaf);
        CSoundStreamFactory factory;
        ::testing::internal::CaptureStderr();
        smart_ptr<ISoundStream> first = factory.CreateStream(name);
        // The same factory is asked twice for one name; the single newline counted below shows
        // that the second request added no message.
        smart_ptr<ISoundStream> again = factory.CreateStream(name);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(first->GetLength(), -1) << "a silent stream";
        // rfind with position 0 tests whether the output begins with this text, so a reason may be
        // followed by more on its line.
        EXPECT_EQ(said.rfind("morvel: sound \"" + ::testing::TempDir() + c.leaf + "\" not loaded: " + c.why, 0), 0u)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST(AcmStream, TagsAroundTheAudioChangeNothingHeard) {
    const auto pcm = fixtures::Sine(kRate, 1, kFrames / 2, 1000.0);
    const auto mp3 = fixtures::EncodeMp3(pcm, 1, kRate, 64);
    // The same 267-byte tag as in the header test goes before the audio and an ID3v1 tag after it.
    // Neither may count as audio or change the length of 500 ms.
    std::vector<std::uint8_t> tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 2, 1};
    tagged.resize(267, 0);
    tagged.insert(tagged.end(), mp3.begin(), mp3.end());
    std::vector<std::uint8_t> id3v1(128, 0);
    std::memcpy(id3v1.data(), "TAG", 3);
    tagged.insert(tagged.end(), id3v1.begin(), id3v1.end());
    CACMStream stream;
    ASSERT_EQ(stream.Load(fixtures::WriteTemp("tagged.mp3", tagged)), 0);
    EXPECT_EQ(stream.GetMpegInfo().skip, 267u);
    EXPECT_EQ(stream.GetMpegInfo().audioLength, mp3.size());
    EXPECT_EQ(stream.GetLength(), 500);
    EXPECT_GT(Snr(pcm, 0, fixtures::DecodeAll(stream), 1), 20.0);
}

TEST(AcmStream, ReadsMp3InsideRiffAndRefusesOtherCodecs) {
    const auto pcm = fixtures::Sine(kRate, 1, kFrames / 4);
    const auto mp3 = fixtures::EncodeMp3(pcm, 1, kRate, 64);
    CACMStream stream;
    // Format tag 85 marks MP3 data in a RIFF file; 11025 frames give the 250 ms.
    ASSERT_EQ(stream.Load(fixtures::WriteTemp("mp3riff.wav", fixtures::Wave(85, 1, kRate, mp3))), 0);
    EXPECT_EQ(stream.GetLength(), 250);
    EXPECT_GT(Snr(pcm, 0, fixtures::DecodeAll(stream), 1), 20.0);

    // IMA ADPCM has no decoder: the factory hands out the silent reader.
    const std::string adpcm =
        fixtures::WriteTemp("voice.wav", fixtures::Wave(17, 1, 22050, std::vector<std::uint8_t>(512, 0x11)));
    // The stream that has just played MP3 is loaded again. After the refusal it must not keep the
    // old format, and Read reports -1.
    EXPECT_EQ(stream.Load(adpcm), 3);
    EXPECT_EQ(stream.GetFormat(), nullptr);
    EXPECT_EQ(stream.Read(nullptr, 0), -1);
    CSoundStreamFactory factory;
    smart_ptr<ISoundStream> silent = factory.CreateStream(adpcm);
    EXPECT_EQ(silent->GetFormat(), nullptr);
    EXPECT_EQ(silent->GetLength(), -1);
    // Plain PCM is the WAVE reader's.
    EXPECT_EQ(stream.Load(fixtures::WriteTemp("pcm.wav", fixtures::Wave(1, 1, 8000, {0, 0, 0, 0}))), 4);
    EXPECT_EQ(stream.Load(fixtures::WriteTemp("missing-dir/none.mp3", {})), 1);
}

// Loads the Ogg plug-in and points a stream factory at it. manager_ is declared before factory_
// and is so destroyed after it, which matters because the factory is given its address. Streams
// made in a test body are gone before either.
class VorbisPlugin : public ::testing::Test {
protected:
    VorbisPlugin() {
        // The result is not checked here; tests look at the reference count to tell a plug-in that
        // did not load from a decoding error.
        manager_.LoadDLL("teskogg.dll");
        factory_.SetDllManager(&manager_);
    }
    CDllManager manager_;
    CSoundStreamFactory factory_;
};

TEST_F(VorbisPlugin, OggIsReadThroughTheRegisteredClass) {
    ASSERT_EQ(manager_.GetReferenceCount("teskogg.dll"), 1) << "the plug-in did not load";
    // The table maps an ending to a class name. The key is in lower case, and "bgm.OGG" must still
    // find it.
    factory_.GetExtensionTable()->SetString("ogg", "Tesk.brauKit.Plugin.CVorbisStream");
    const auto pcm = fixtures::Sine(kRate, 2, kFrames);
    const auto ogg = fixtures::EncodeOgg(pcm, 2, kRate);
    ASSERT_FALSE(ogg.empty());
    smart_ptr<ISoundStream> stream = factory_.CreateStream(fixtures::WriteTemp("bgm.OGG", ogg));
    ASSERT_NE(stream->GetFormat(), nullptr);
    EXPECT_EQ(stream->GetFormat()->samplesPerSec, kRate);
    // Two channels of 16 bits make 4 bytes per frame.
    EXPECT_EQ(stream->GetFormat()->blockAlign, 4);
    EXPECT_EQ(stream->GetLength(), 1000);
    const auto decoded = fixtures::DecodeAll(*stream);
    EXPECT_EQ(decoded.size(), pcm.size());
    EXPECT_GT(Snr(pcm, 0, decoded, 2), 20.0);
    ASSERT_EQ(stream->SetCurrentPos(750), 0);
    EXPECT_EQ(stream->GetCurrentPos(), 750);
    // 750 ms of 44100 Hz is frame 33075.
    EXPECT_GT(Snr(pcm, 33075, ReadSome(*stream, 4096), 2), 20.0);
}

TEST_F(VorbisPlugin, MoreThanTwoChannelsAreRefusedAndUnregisteredOggIsSilent) {
    factory_.GetExtensionTable()->SetString("ogg", "Tesk.brauKit.Plugin.CVorbisStream");
    const auto surround = fixtures::EncodeOgg(fixtures::Sine(kRate, 3, 4410), 3, kRate);
    ASSERT_FALSE(surround.empty());
    EXPECT_EQ(factory_.CreateStream(fixtures::WriteTemp("three.ogg", surround))->GetFormat(), nullptr);
    // Asks the plug-in's reader directly, because the factory shows just a silent stream and not
    // the result code. The instance comes as a bare pointer and is deleted by the test.
    auto* reader = static_cast<ISoundStream*>(manager_.CreateInstance("Tesk.brauKit.Plugin.CVorbisStream"));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Load(::testing::TempDir() + "three.ogg"), 3);
    delete reader;

    // Has the same plug-in manager but no entry for "ogg". Since factory_ opens the same file, the
    // missing entry is what makes this one silent.
    CSoundStreamFactory bare;
    bare.SetDllManager(&manager_);
    const std::string name =
        fixtures::WriteTemp("plain.ogg", fixtures::EncodeOgg(fixtures::Sine(kRate, 1, 4410), 1, kRate));
    EXPECT_EQ(bare.CreateStream(name)->GetFormat(), nullptr);
    EXPECT_NE(factory_.CreateStream(name)->GetFormat(), nullptr);
}

// The name's ending chooses the reader: a sound that the reader of another
// ending takes is said as what it holds, under a name that says otherwise,
// not as damaged; one that no reader takes is said as before.
TEST_F(VorbisPlugin, ASoundNamedAsAnotherKindIsSaidAsWhatItHolds) {
    factory_.GetExtensionTable()->SetString("ogg", "Tesk.brauKit.Plugin.CVorbisStream");
    const auto wave = fixtures::Wave(1, 1, kRate, fixtures::Bytes(fixtures::Sine(kRate, 1, 100)));
    const std::vector<std::uint8_t> cut(wave.begin(), wave.begin() + 30);
    const auto ogg = fixtures::EncodeOgg(fixtures::Sine(kRate, 1, 4410), 1, kRate);
    // Just the 14-byte MIDI header without a track: the start of the file is enough to name the
    // kind.
    const std::vector<std::uint8_t> midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    const std::string rename = " (rename the file, or convert it to what its name says); it plays as silence";
    const struct {
        const char* leaf;
        const std::vector<std::uint8_t>* bytes;
        std::string why;
    } cases[] = {
        {"wave_named.ogg", &wave,
         "it holds WAVE data, which the game plays only under a name ending in .wav, and this name ends in .ogg" +
             rename},
        {"wave_named.mp3", &wave,
         "it holds WAVE data, which the game plays only under a name ending in .wav, and this name ends in .mp3" +
             rename},
        {"wave_unnamed", &wave,
         "it holds WAVE data, which the game plays only under a name ending in .wav, and this name has no ending" +
             rename},
        {"ogg_named.wav", &ogg,
         "it holds Ogg data, which the game plays only under a name ending in .ogg, and this name ends in .wav" +
             rename},
        {"midi_named.ogg", &midi,
         "it holds MIDI data, which the game plays only under a name ending in .mid, and this name ends in .ogg" +
             rename},
        // A WAVE that no reader takes under any name is not blamed on its name.
        {"cut_named.ogg", &cut, "damaged WAVE data; it plays as silence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        const std::string name = fixtures::WriteTemp(c.leaf, *c.bytes);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(factory_.CreateStream(name)->GetLength(), -1) << "a silent stream";
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The whole output is compared, so a second message or a different ending of the line
        // fails too.
        EXPECT_EQ(said, "morvel: sound \"" + ::testing::TempDir() + c.leaf + "\" not loaded: " + c.why + "\n");
    }
}

// Files that hold no whole stream are refused as not Ogg Vorbis; the empty
// one used to hand the decoder a copy from no memory at all.
TEST_F(VorbisPlugin, FilesWithoutAWholeStreamAreRefused) {
    const auto ogg = fixtures::EncodeOgg(fixtures::Sine(kRate, 1, 4410), 1, kRate);
    // Makes sure that the first 100 bytes, used below, are less than half of the file.
    ASSERT_GT(ogg.size(), 200u);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty.ogg", {}},
        {"cut.ogg", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 100)},
        {"text.ogg", {'O', 'g', 'g', 'S', '?'}},
    };
    for (const Case& c : cases) {
        auto* reader = static_cast<ISoundStream*>(manager_.CreateInstance("Tesk.brauKit.Plugin.CVorbisStream"));
        ASSERT_NE(reader, nullptr);
        fixtures::WriteTemp(c.name, c.bytes);
        // 2 stands for data that is no whole stream, apart from the 3 that too many channels give.
        // The format must stay null after it.
        EXPECT_EQ(reader->Load(::testing::TempDir() + c.name), 2) << c.name;
        EXPECT_EQ(reader->GetFormat(), nullptr) << c.name;
        delete reader;
    }
}

namespace {

// A layout-1 archive ("dazizadu", 40-byte entries) holding the given files.
std::vector<std::uint8_t> Archive(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
    std::vector<std::uint8_t> out = {'d', 'a', 'z', 'i', 'z', 'a', 'd', 'u'};
    fixtures::Put32(out, static_cast<std::uint32_t>(files.size()));
    // Offsets count from the start of the archive: 8 bytes of mark, 4 of count, then 40 per entry,
    // made of a 32-byte name, an offset and a size. With two files the first one's data is at 92.
    std::uint32_t offset = static_cast<std::uint32_t>(12 + 40 * files.size());
    for (const auto& [name, bytes] : files) {
        std::vector<std::uint8_t> field(32, 0);
        // The field is filled with zeros, and a name must fit its 32 bytes, as the copy does not
        // check.
        std::copy(name.begin(), name.end(), field.begin());
        out.insert(out.end(), field.begin(), field.end());
        fixtures::Put32(out, offset);
        fixtures::Put32(out, static_cast<std::uint32_t>(bytes.size()));
        offset += static_cast<std::uint32_t>(bytes.size());
    }
    // The contents follow in the order of the entries and without gaps, which is what the running
    // offset above assumes.
    for (const auto& file : files) out.insert(out.end(), file.second.begin(), file.second.end());
    return out;
}

}  // namespace

TEST_F(VorbisPlugin, OggAndMp3AreReadFromArchives) {
    factory_.GetExtensionTable()->SetString("ogg", "Tesk.brauKit.Plugin.CVorbisStream");
    const auto pcm = fixtures::Sine(kRate, 1, kRate / 2);
    const std::string pack =
        fixtures::WriteTemp("music.dat", Archive({{"bgm01.ogg", fixtures::EncodeOgg(pcm, 1, kRate)},
                                                  {"se01.mp3", fixtures::EncodeMp3(pcm, 1, kRate, 64)}}));
    // Dropping ".dat" turns the archive's path into a folder name, through which its files are
    // asked for.
    const std::string folder = pack.substr(0, pack.size() - 4) + "\\";
    // "SE01.mp3" is stored as "se01.mp3", so the lookup in the archive must ignore case.
    for (const char* leaf : {"bgm01.ogg", "SE01.mp3"}) {
        smart_ptr<ISoundStream> stream = factory_.CreateStream(folder + leaf);
        ASSERT_NE(stream->GetFormat(), nullptr) << leaf;
        EXPECT_EQ(stream->GetLength(), 500) << leaf;
        EXPECT_GT(Snr(pcm, 0, fixtures::DecodeAll(*stream), 1), 20.0) << leaf;
    }
}

namespace {

// The plug-in's reader with a swap just before it loads, where the game has
// judged and read the file already: another process swapping the file then.
class SwapThenLoad : public CForwardingSoundStream {
public:
    // Takes over reader, which must not be null: the base class gets a reference to it, and the
    // destructor deletes it.
    SwapThenLoad(ISoundStream* reader, std::function<void()> swap)
        : CForwardingSoundStream(*reader), reader_(reader), swap_(std::move(swap)) {}
    ~SwapThenLoad() override { delete reader_; }
    int Load(const std::string& name) override {
        // The swap has to come before the forwarded call, so that a reader opening the path again
        // would meet the swapped file.
        swap_();
        return CForwardingSoundStream::Load(name);
    }

private:
    ISoundStream* reader_;
    std::function<void()> swap_;
};

class SwapThenLoadCreator : public IClassCreator {
public:
    // Keeps a reference to plugin, so that manager must outlive the creator and the readers it
    // makes.
    SwapThenLoadCreator(IDllManager& plugin, std::function<void()> swap) : plugin_(plugin), swap_(std::move(swap)) {}
    void* Create() override {
        auto* reader = static_cast<ISoundStream*>(plugin_.CreateInstance("Tesk.brauKit.Plugin.CVorbisStream"));
        // The cast comes before the change to void*, because the receiver casts back to
        // ISoundStream* and the address must be that of this base.
        return static_cast<ISoundStream*>(new SwapThenLoad(reader, swap_));
    }

private:
    IDllManager& plugin_;
    std::function<void()> swap_;
};

}  // namespace

// Music the game has judged and read is swapped before the plug-in loads it:
// for a link to an Ogg file outside the game folder (a longer piece), and for
// a named pipe that no one writes to. The plug-in gets the bytes the game
// read: the music is the piece that was judged, nothing outside is read, and
// the load does not wait on the pipe. Bounded in time: a load still waiting
// after half a minute has its pipe opened for writing and closed, which lets
// it go, and fails the case.
TEST_F(VorbisPlugin, MusicSwappedBeforeThePluginLoadsItIsNotReadAgain) {
    ASSERT_EQ(manager_.GetReferenceCount("teskogg.dll"), 1) << "the plug-in did not load";
    const std::string folder = ::testing::TempDir() + "swapped-music";
    // Removes what an interrupted run may have left, as mkdir fails on an existing folder.
    std::system(("rm -rf '" + folder + "'").c_str());
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string outside = ::testing::TempDir() + "outside.ogg";
    // Twice as long as the music inside, so the length tells which was read: 2000 ms for this
    // piece, 1000 for the judged one.
    fixtures::WriteTemp("outside.ogg", fixtures::EncodeOgg(fixtures::Sine(kRate, 1, 2 * kRate), 1, kRate));
    const std::string music = folder + "/bgm.ogg";
    const struct {
        const char* what;
        std::function<void()> swap;
    } cases[] = {
        {"a link to a file outside",
         [&] {
             // An ASSERT in here leaves the swap alone, not the test; the load then goes on.
             ASSERT_EQ(::unlink(music.c_str()), 0);
             ASSERT_EQ(::symlink(outside.c_str(), music.c_str()), 0);
         }},
        {"a named pipe",
         [&] {
             ASSERT_EQ(::unlink(music.c_str()), 0);
             ASSERT_EQ(::mkfifo(music.c_str(), 0644), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(music.c_str());
        // Written after the old entry has been unlinked. Otherwise the second case would write
        // through the first one's link into the outside file. The temporary stream closes at the
        // end of the statement.
        std::ofstream(music, std::ios::binary) << [] {
            const auto ogg = fixtures::EncodeOgg(fixtures::Sine(kRate, 1, kRate), 1, kRate);
            return std::string(ogg.begin(), ogg.end());
        }();
        CDllManager swapping;
        // Registers the swapping reader under the plug-in's class name in a second manager, while
        // manager_ still makes the real reader inside it.
        swapping.RegisterClass("Tesk.brauKit.Plugin.CVorbisStream", new SwapThenLoadCreator(manager_, c.swap));
        CSoundStreamFactory factory;
        factory.SetDllManager(&swapping);
        factory.GetExtensionTable()->SetString("ogg", "Tesk.brauKit.Plugin.CVorbisStream");
        int length = -1;
        CEvent loaded;
        // The load runs on a thread of its own, since a load stuck on the pipe could not be
        // bounded from within.
        std::thread load([&] {
            length = factory.CreateStream(platform::SystemPathFromHost(music))->GetLength();
            // Signalled after length is stored and the stream released, so a finished wait means
            // the load is over.
            loaded.SetEvent();
        });
        const bool done = loaded.Wait(30000) == 0;
        if (!done) {
            // Opening for writing without blocking fails at once when no one reads the pipe, so
            // the release cannot hang. When a reader waits, open and close let it go on to an end
            // of file.
            const int writer = ::open(music.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
        }
        // Needed on both paths: the thread uses locals of this loop, and length may be read only
        // once it has ended.
        load.join();
        EXPECT_TRUE(done) << "the load waited on the pipe";
        // 2000 would mean the linked file was read, -1 a silent stream.
        EXPECT_EQ(length, 1000) << "not the music that was judged";
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}
