// What a sound file costs the factory that opens it: a file is read once
// and no further than its sound goes, a file beyond the bound of a sound is
// not read at all, and one that holds no sound is not read again while it
// stays as it was. The work is counted in bytes the process reads and
// memory it holds, not timed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "encoded_fixtures.h"
#include "frame/dll_manager.h"
#include "sound/sound_stream_factory.h"

namespace {

constexpr std::uint32_t kRate = 44100;

// A field of one of the kernel's accounts of this process: /proc/self/io
// (bytes read by any call that reads) or /proc/self/status.
std::uint64_t ProcessField(const char* file, const std::string& field) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1));
    ADD_FAILURE() << "no " << field << " in " << file;
    return 0;
}
std::uint64_t BytesRead() { return ProcessField("/proc/self/io", "rchar"); }
std::uint64_t ResidentBytes() { return ProcessField("/proc/self/status", "VmRSS") << 10; }

// What looking at the accounts reads itself, and more than it: a play
// that reads no more read nothing of the file.
constexpr std::uint64_t kLookingReads = 4096;

// A music file: the bytes, then `zeros` more of zeros (a sparse tail).
std::string WriteMusic(const std::string& leaf, const std::vector<std::uint8_t>& bytes, std::uintmax_t zeros) {
    const std::string name = fixtures::WriteTemp(leaf, bytes);
    std::filesystem::resize_file(::testing::TempDir() + leaf, bytes.size() + zeros);
    return name;
}

class SoundFile : public ::testing::Test {
protected:
    SoundFile() {
        manager_.LoadDLL("teskogg.dll");
        factory_.SetDllManager(&manager_);
        factory_.GetExtensionTable()->SetString("ogg", "Tesk.brauKit.Plugin.CVorbisStream");
    }
    CDllManager manager_;
    CSoundStreamFactory factory_;
};

// Music whose pages are followed by zeros (a download cut short, or space
// set aside for one) plays as its pages, and its open reads them and no more
// than a small part of the zeros: it used to read the whole file twice and
// hold two copies of it, and the decoder searched all the zeros for a page.
TEST_F(SoundFile, OggFollowedByZerosIsReadAsFarAsItsPages) {
    ASSERT_EQ(manager_.GetReferenceCount("teskogg.dll"), 1) << "the plug-in did not load";
    const auto pcm = fixtures::Sine(kRate, 1, kRate);
    const auto ogg = fixtures::EncodeOgg(pcm, 1, kRate);
    ASSERT_FALSE(ogg.empty());
    const std::uintmax_t tail = 48u << 20;
    const std::string name = WriteMusic("padded.ogg", ogg, tail);
    const std::uint64_t readBefore = BytesRead();
    const std::uint64_t residentBefore = ResidentBytes();
    smart_ptr<ISoundStream> stream = factory_.CreateStream(name);
    const std::uint64_t read = BytesRead() - readBefore;
    const std::uint64_t held = ResidentBytes() - std::min(residentBefore, ResidentBytes());
    ASSERT_NE(stream->GetFormat(), nullptr);
    EXPECT_EQ(stream->GetLength(), 1000);
    EXPECT_LT(read, ogg.size() + (1u << 20)) << "the zeros were read";
    EXPECT_LT(held, tail / 12) << "the zeros are held";
    EXPECT_EQ(fixtures::DecodeAll(*stream).size(), pcm.size());
}

// A file beyond the bound of a sound file (64 MB), here music followed by
// 100 MB of zeros, is refused from its size: none of it is read, and the
// message says its size and the bound, once.
TEST_F(SoundFile, AFileBeyondTheBoundIsNotRead) {
    const auto ogg = fixtures::EncodeOgg(fixtures::Sine(kRate, 1, kRate / 10), 1, kRate);
    const std::string name = WriteMusic("beyond.ogg", ogg, 100u << 20);
    const std::string size = std::to_string(ogg.size() + (100u << 20));
    ::testing::internal::CaptureStderr();
    const std::uint64_t before = BytesRead();
    for (int play = 0; play < 3; ++play) EXPECT_EQ(factory_.CreateStream(name)->GetFormat(), nullptr);
    const std::uint64_t read = BytesRead() - before;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_LT(read, kLookingReads);
    EXPECT_EQ(said, "morvel: sound \"" + ::testing::TempDir() + "beyond.ogg\" not loaded: the file holds " + size +
                        " bytes, more than the 64 MB (67108864 bytes) a sound file may hold; it is not read\n");
}

// A file of zeros under a music name, played twenty times: the first play
// reads it (and once more, to know the failure is the file's as it stands),
// the others read nothing, as for a missing sound. It used to be read whole
// eight times at every play. Written anew as music, it plays.
TEST_F(SoundFile, ANonSoundUnderAMusicNameIsReadOnceThenRemembered) {
    ASSERT_EQ(manager_.GetReferenceCount("teskogg.dll"), 1) << "the plug-in did not load";
    const struct {
        const char* leaf;
        std::uintmax_t size;
        std::uint64_t firstRead;  // at most
    } cases[] = {
        {"zeros.ogg", 20u << 20, 2 * (20u << 20) + kLookingReads},
        {"zeros-beyond.ogg", 100u << 20, kLookingReads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        const std::string name = WriteMusic(c.leaf, {}, c.size);
        ::testing::internal::CaptureStderr();
        for (int play = 0; play < 20; ++play) {
            const std::uint64_t before = BytesRead();
            EXPECT_EQ(factory_.CreateStream(name)->GetFormat(), nullptr);
            const std::uint64_t read = BytesRead() - before;
            EXPECT_LE(read, play == 0 ? c.firstRead : kLookingReads) << "play " << play;
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // Written anew (another size, other times): read again.
        fixtures::WriteTemp(c.leaf, fixtures::EncodeOgg(fixtures::Sine(kRate, 1, kRate / 2), 1, kRate));
        EXPECT_EQ(factory_.CreateStream(name)->GetLength(), 500);
    }
}

// A WAVE header: format tag, channels, bits a sample; for the extensible
// tag, `subTag` is its sub-format's.
std::vector<std::uint8_t> WaveHeader(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits,
                                     std::uint16_t subTag = 0) {
    const bool extensible = tag == 0xFFFE;
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    std::vector<std::uint8_t> out;
    fixtures::PutId(out, "RIFF");
    fixtures::Put32(out, 0);
    fixtures::PutId(out, "WAVE");
    fixtures::PutId(out, "fmt ");
    fixtures::Put32(out, extensible ? 40 : 16);
    fixtures::Put16(out, tag);
    fixtures::Put16(out, channels);
    fixtures::Put32(out, kRate);
    fixtures::Put32(out, kRate * align);
    fixtures::Put16(out, align);
    fixtures::Put16(out, bits);
    if (extensible) {
        fixtures::Put16(out, 22);
        fixtures::Put16(out, bits);
        fixtures::Put32(out, 3);
        fixtures::Put16(out, subTag);
        const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        out.insert(out.end(), rest, rest + sizeof rest);
    }
    fixtures::PutId(out, "data");
    fixtures::Put32(out, 4u * align);
    out.resize(out.size() + 4u * align, 0);
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(&out[4], &riff, 4);
    return out;
}

// A WAVE of samples in a form the game does not play is said as that form,
// not as damaged or compressed.
TEST_F(SoundFile, AWaveOfAnUnplayedSampleFormIsSaidAsThatForm) {
    const std::string unplayed =
        ", a sample form the game does not play (the game plays PCM of 8 or 16 bits; "
        "convert it to 16-bit PCM); it plays as silence";
    const struct {
        const char* leaf;
        std::vector<std::uint8_t> bytes;
        std::string why;
    } cases[] = {
        {"pcm24.wav", WaveHeader(1, 2, 24), "a WAVE of 24-bit PCM samples, 2 channels at 44100 Hz" + unplayed},
        {"float32.wav", WaveHeader(3, 1, 32),
         "a WAVE of 32-bit floating-point samples, 1 channel at 44100 Hz" + unplayed},
        {"extensible24.wav", WaveHeader(0xFFFE, 2, 24, 1),
         "a WAVE of 24-bit PCM samples, 2 channels at 44100 Hz" + unplayed},
        {"extensible-float.wav", WaveHeader(0xFFFE, 2, 32, 3),
         "a WAVE of 32-bit floating-point samples, 2 channels at 44100 Hz" + unplayed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        const std::string name = fixtures::WriteTemp(c.leaf, c.bytes);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(factory_.CreateStream(name)->GetFormat(), nullptr);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "morvel: sound \"" + ::testing::TempDir() + c.leaf + "\" not loaded: " + c.why + "\n");
    }
}

}  // namespace
