// A WAVE file on disk played through the factory's own readers.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "sound/wave_stream.h"
#include "sound_fixture.h"

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutId(std::vector<std::uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// A RIFF WAVE image with an odd-sized chunk before the format (padding
// byte included), then fmt and data; dataClaim may exceed the samples given.
std::vector<std::uint8_t> WaveImage(std::uint16_t tag, const std::vector<std::int16_t>& samples,
                                    std::uint32_t dataClaim) {
    std::vector<std::uint8_t> out;
    PutId(out, "RIFF");
    Put32(out, 0);
    PutId(out, "WAVE");
    PutId(out, "LIST");
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, tag);
    Put16(out, 1);
    Put32(out, 22050);
    Put32(out, 44100);
    Put16(out, 2);
    Put16(out, 16);
    PutId(out, "data");
    Put32(out, dataClaim);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(&out[4], &riff, 4);
    return out;
}

std::string WriteFile(const std::string& leaf, const std::vector<std::uint8_t>& bytes) {
    const std::string path = ::testing::TempDir() + leaf;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return platform::SystemPathFromHost(path);  // the name as the game writes it
}

TEST(WaveStream, ReadsPcmAndRefusesTheRest) {
    std::vector<std::int16_t> samples(2205);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 7 - 5000);
    const std::string good = WriteFile("morvel_good.wav", WaveImage(1, samples, 4410));
    CWaveStream stream;
    ASSERT_EQ(stream.Load(good), 0);
    ASSERT_NE(stream.GetFormat(), nullptr);
    EXPECT_EQ(stream.GetFormat()->samplesPerSec, 22050u);
    EXPECT_EQ(stream.GetLength(), 100);
    std::vector<std::int16_t> read(3000);
    EXPECT_EQ(stream.Read(read.data(), 6000), 4410);
    EXPECT_EQ(read[2204], samples[2204]);
    EXPECT_EQ(stream.Read(read.data(), 10), 0);
    EXPECT_EQ(stream.SetCurrentPos(50), 0);
    EXPECT_EQ(stream.Read(read.data(), 2), 2);
    EXPECT_EQ(read[0], samples[1102]);
    EXPECT_EQ(stream.SetCurrentPos(100), 2);

    // A data chunk that claims more than the file holds is cut to what is there.
    const std::string cut = WriteFile("morvel_cut.wav", WaveImage(1, samples, 1000000));
    ASSERT_EQ(stream.Load(cut), 0);
    EXPECT_EQ(stream.GetLength(), 100);

    const std::string adpcm = WriteFile("morvel_adpcm.wav", WaveImage(2, samples, 4410));
    EXPECT_EQ(stream.Load(adpcm), 4);
    EXPECT_EQ(stream.GetFormat(), nullptr);
    std::vector<std::uint8_t> junk = WaveImage(1, samples, 4410);
    std::memcpy(&junk[8], "AVI ", 4);
    EXPECT_EQ(stream.Load(WriteFile("morvel_junk.wav", junk)), 2);
    junk.resize(30);  // ends inside the format chunk
    std::memcpy(&junk[8], "WAVE", 4);
    EXPECT_EQ(stream.Load(WriteFile("morvel_short.wav", junk)), 3);
    EXPECT_EQ(stream.Load(platform::SystemPathFromHost(::testing::TempDir() + "morvel_absent.wav")), 1);
}

using WaveFileTest = SoundTest;

TEST_F(WaveFileTest, AWaveFilePlaysFromItsName) {
    // The fixture installs fake readers; this test uses the real ones.
    factory_.GetOptions()->SetStreamFactory(MakeSmart<CSoundStreamFactory>());
    std::vector<std::int16_t> samples(22050);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 1000 + 1);
    const std::string path = WriteFile("morvel_play.WAV", WaveImage(1, samples, 44100));
    smart_ptr<ISound> sound = factory_.Create(path);
    EXPECT_EQ(sound->GetLength(), 1000);
    ASSERT_EQ(sound->Play(), 0);
    clock_->Advance(100);
    const auto heard = Heard();
    ASSERT_EQ(heard.size(), 4410u * 2);
    // 22050 Hz into 44100: every other output frame is a source sample.
    for (std::size_t k = 0; k < 4410; k += 2) ASSERT_EQ(heard[2 * k], samples[k / 2]) << k;
    EXPECT_EQ(heard[2 * 3 + 1], (samples[1] + samples[2]) / 2);
}

}  // namespace
