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
#include "frame/memory_file.h"
#include "frame/pack_archive.h"
#include "plugins/teskogg/vorbis_stream.h"
#include "sound/ogg_pages.h"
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

// Music followed by a tail that looks like pages: the capture pattern
// planted in zeros every 60 kB (each a header of no segments), or headers
// that each claim the largest body, one after another's claimed end. Every
// play reads the music and not the tail, and plays the music; the walk used
// to take each such header as a page, and the decoder got the whole tail.
// A page damaged in the middle of the music does not end it there: the
// decoder skips it, and the walk finds the next page.
TEST_F(SoundFile, AnOggTailThatLooksLikePagesIsNotRead) {
    ASSERT_EQ(manager_.GetReferenceCount("teskogg.dll"), 1) << "the plug-in did not load";
    const auto ogg = fixtures::EncodeOgg(fixtures::LoudAndQuiet(kRate, 1, 4 * kRate), 1, kRate);
    ASSERT_FALSE(ogg.empty());
    constexpr std::size_t kTail = 8u << 20;
    const std::vector<std::uint8_t> fullBody(255, 255);
    std::vector<std::uint8_t> planted = ogg, claimed = ogg, damaged = ogg;
    for (std::size_t at = ogg.size(); at + 27 < ogg.size() + kTail; at += 60u << 10)
        fixtures::PlantPageHeader(planted, at, {});
    for (std::size_t at = ogg.size(); at + 27 + 255 < ogg.size() + kTail; at += 27 + 255 + 255 * 255)
        fixtures::PlantPageHeader(claimed, at, fullBody);
    planted.resize(ogg.size() + kTail);
    claimed.resize(ogg.size() + kTail);
    // A byte of the body of the page before the last.
    std::vector<std::size_t> pages;
    for (std::size_t at = 0; at < ogg.size();) {
        pages.push_back(at);
        at += ogg_pages::kHeaderBytes + ogg[at + ogg_pages::kSegmentsAt];
        for (int i = 0; i < ogg[pages.back() + ogg_pages::kSegmentsAt]; ++i)
            at += ogg[pages.back() + ogg_pages::kHeaderBytes + i];
    }
    ASSERT_GE(pages.size(), 5u);
    damaged[pages[pages.size() - 1] - 1] ^= 0x55;
    damaged.resize(ogg.size() + kTail);
    const struct {
        const char* leaf;
        const std::vector<std::uint8_t>& bytes;
    } cases[] = {{"planted.ogg", planted}, {"claimed.ogg", claimed}, {"damaged.ogg", damaged}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        const std::string name = fixtures::WriteTemp(c.leaf, c.bytes);
        for (int play = 0; play < 3; ++play) {
            const std::uint64_t before = BytesRead();
            smart_ptr<ISoundStream> stream = factory_.CreateStream(name);
            const std::uint64_t read = BytesRead() - before;
            ASSERT_NE(stream->GetFormat(), nullptr) << "play " << play;
            EXPECT_EQ(stream->GetLength(), 4000) << "play " << play;
            EXPECT_LT(read, ogg.size() + (1u << 20)) << "play " << play;
        }
    }
}

// Music padded with zeros inside an archive, stored as it is: its read
// stops where its pages end, as a loose file's does. It used to be read
// whole at every play.
TEST_F(SoundFile, AnOggInAnArchiveIsReadAsFarAsItsPages) {
    const auto pcm = fixtures::Sine(kRate, 1, kRate / 2);
    std::vector<std::uint8_t> padded = fixtures::EncodeOgg(pcm, 1, kRate);
    const std::size_t music = padded.size();
    padded.resize(music + (16u << 20));
    std::vector<std::uint8_t> archive;
    std::string error;
    ASSERT_TRUE(BuildPackArchive(1, {{"bgm.ogg", padded}}, archive, error)) << error;
    const std::string pack = fixtures::WriteTemp("padded-music.dat", archive);
    const std::string name = pack.substr(0, pack.size() - 4) + "\\bgm.ogg";
    for (int play = 0; play < 3; ++play) {
        const std::uint64_t before = BytesRead();
        smart_ptr<ISoundStream> stream = factory_.CreateStream(name);
        const std::uint64_t read = BytesRead() - before;
        ASSERT_NE(stream->GetFormat(), nullptr) << "play " << play;
        EXPECT_EQ(stream->GetLength(), 500);
        EXPECT_LT(read, music + (1u << 20)) << "play " << play;
        EXPECT_EQ(fixtures::DecodeAll(*stream).size(), pcm.size());
    }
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
// reads its first bytes, which are of no kind the game reads (and once more,
// to know the failure is the file's as it stands), the others read nothing,
// as for a missing sound. It used to be read whole, eight times at every
// play and then twice on the first. Written anew as music, it plays.
TEST_F(SoundFile, ANonSoundUnderAMusicNameIsReadOnceThenRemembered) {
    ASSERT_EQ(manager_.GetReferenceCount("teskogg.dll"), 1) << "the plug-in did not load";
    const auto halfSecond = fixtures::Sine(kRate, 1, kRate / 2);
    const struct {
        const char* leaf;
        std::uintmax_t size;
        std::uint64_t firstRead;  // at most
        std::vector<std::uint8_t> music;
    } cases[] = {
        {"zeros.ogg", 60u << 20, 1u << 20, fixtures::EncodeOgg(halfSecond, 1, kRate)},
        {"zeros.mp3", 60u << 20, 1u << 20, fixtures::EncodeMp3(halfSecond, 1, kRate, 64)},
        {"zeros.wav", 20u << 20, 1u << 20, fixtures::Wave(1, 1, kRate, fixtures::Bytes(halfSecond))},
        {"zeros-beyond.ogg", 100u << 20, kLookingReads, fixtures::EncodeOgg(halfSecond, 1, kRate)},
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
        fixtures::WriteTemp(c.leaf, c.music);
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

// A chained stream of 80 links (over 256 kB) plays whole at every
// play, from link to link, again after going back to its start (as a loop
// does) and from its middle; the plays after the first open it without
// decoding every link's headers (the plug-in's reader counts that, below),
// and read it to where its pages were found to end. Written anew, it is
// walked anew.
TEST_F(SoundFile, AChainedOggPlaysWholeAtEveryPlay) {
    ASSERT_EQ(manager_.GetReferenceCount("teskogg.dll"), 1) << "the plug-in did not load";
    const std::vector<std::int16_t> piece = fixtures::Sine(kRate, 1, kRate / 10);
    const std::vector<std::uint8_t> link = fixtures::EncodeOgg(piece, 1, kRate);
    for (const std::uint32_t links : {80u, 70u}) {
        SCOPED_TRACE(links);
        std::vector<std::uint8_t> chain = fixtures::ChainOgg(link, links);
        const std::size_t pages = chain.size();
        chain.resize(pages + (4u << 20));
        const std::string name = fixtures::WriteTemp("chain.ogg", chain);
        for (int play = 0; play < 3; ++play) {
            SCOPED_TRACE(play);
            const std::uint64_t before = BytesRead();
            smart_ptr<ISoundStream> stream = factory_.CreateStream(name);
            EXPECT_LT(BytesRead() - before, pages + (1u << 20));
            ASSERT_NE(stream->GetFormat(), nullptr);
            EXPECT_EQ(stream->GetLength(), static_cast<int>(links * 100));
            EXPECT_EQ(fixtures::DecodeAll(*stream).size(), links * piece.size());
            EXPECT_EQ(stream->SetCurrentPos(0), 0);
            EXPECT_EQ(stream->GetCurrentPos(), 0);
            EXPECT_EQ(fixtures::DecodeAll(*stream).size(), links * piece.size());
            // A seek elsewhere than the start opens it in full: once.
            if (play == 1) {
                EXPECT_EQ(stream->SetCurrentPos(1000), 0);
                EXPECT_EQ(fixtures::DecodeAll(*stream).size(), (links - 10) * piece.size());
            }
        }
    }
}

// What the decoder takes of a chained stream of sixty-four links to open
// it: every link's headers the first time, to know its length; at every
// load after, its first link alone, in a few times the bytes of one link.
// It used to take every link's at every load: seconds for hundreds of links.
TEST(VorbisReader, AChainLoadedAgainIsOpenedAtItsFirstLink) {
    constexpr std::uint32_t kLinks = 64;
    const std::vector<std::uint8_t> piece = fixtures::EncodeOgg(fixtures::Sine(kRate, 1, kRate / 10), 1, kRate);
    const std::vector<std::uint8_t> chain = fixtures::ChainOgg(piece, kLinks);
    CDllManager manager;
    const std::string name = RegisterMemoryFile(chain.data(), static_cast<std::uint32_t>(chain.size()));
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        CVorbisStream reader(&manager);
        ASSERT_EQ(reader.Load(name), 0);
        EXPECT_EQ(reader.GetLength(), 6400);
        if (load > 0) {
            EXPECT_LT(reader.BytesDecoderTook(), 3 * piece.size());
        }
        EXPECT_EQ(fixtures::DecodeAll(reader).size(), kLinks * kRate / 10);
    }
    UnregisterMemoryFile(chain.data());
}

// A reader whose plug-in is loaded after a sound failed for want of it takes
// the sound: the failure was remembered for the readers there were then. It
// used to be remembered for the manager and the table alone, which had not
// changed, and the music stayed silent.
TEST(SoundFileReaders, AReaderRegisteredAfterAFailedTryIsTried) {
    CDllManager manager;
    CSoundStreamFactory factory;
    factory.SetDllManager(&manager);
    factory.GetExtensionTable()->SetString("ogg", "Tesk.brauKit.Plugin.CVorbisStream");
    const std::string name =
        fixtures::WriteTemp("late.ogg", fixtures::EncodeOgg(fixtures::Sine(kRate, 1, kRate / 2), 1, kRate));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(factory.CreateStream(name)->GetFormat(), nullptr);
    EXPECT_EQ(factory.CreateStream(name)->GetFormat(), nullptr);
    ::testing::internal::GetCapturedStderr();
    manager.LoadDLL("teskogg.dll");
    ASSERT_EQ(manager.GetReferenceCount("teskogg.dll"), 1) << "the plug-in did not load";
    smart_ptr<ISoundStream> stream = factory.CreateStream(name);
    ASSERT_NE(stream->GetFormat(), nullptr);
    EXPECT_EQ(stream->GetLength(), 500);
}
