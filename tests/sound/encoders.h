#pragma once
// Sound fixtures made on the spot, for the tests and the benchmarks: sine
// tones as PCM, written as RIFF WAVE, encoded to Ogg Vorbis (libvorbisenc)
// and to MP3 (libmp3lame).

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/ogg_pages.h"
#include "tools/shared/ogg_encode.h"

namespace fixtures {

// frames × channels interleaved samples of a sine of hz at amplitude 12000.
inline std::vector<std::int16_t> Sine(std::uint32_t rate, int channels, std::uint32_t frames, double hz = 440.0) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * channels);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[static_cast<std::size_t>(i) * channels + c] =
                static_cast<std::int16_t>(std::lround(12000.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    return out;
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutId(std::vector<std::uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// A RIFF WAVE image of a format chunk (tag, channels, rate, 16-bit fields)
// and a data chunk holding payload.
inline std::vector<std::uint8_t> Wave(std::uint16_t tag, int channels, std::uint32_t rate,
                                      const std::vector<std::uint8_t>& payload, std::uint16_t bits = 16) {
    std::vector<std::uint8_t> out;
    PutId(out, "RIFF");
    Put32(out, 0);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 18);
    const auto align = static_cast<std::uint16_t>(tag == 1 ? channels * bits / 8 : 1);
    Put16(out, tag);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, rate);
    Put32(out, tag == 1 ? rate * align : 16000);
    Put16(out, align);
    Put16(out, tag == 1 ? bits : 0);
    Put16(out, 0);
    PutId(out, "data");
    Put32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() & 1) out.push_back(0);
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(&out[4], &riff, 4);
    return out;
}

inline std::vector<std::uint8_t> Bytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

inline std::vector<std::uint8_t> EncodeOgg(const std::vector<std::int16_t>& pcm, int channels, std::uint32_t rate) {
    return ogg_encode::Encode(pcm, channels, rate, 0.4f);
}

// Loud passages of several tones and noise between near silence, 40 ms each:
// a variable-bitrate encoder gives it frames of very different sizes, and so
// frames whose data starts in the bit reservoir of several frames before.
inline std::vector<std::int16_t> LoudAndQuiet(std::uint32_t rate, int channels, std::uint32_t frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * channels);
    std::uint32_t noise = 12345;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const bool loud = (i / (rate / 25)) % 2 == 0;
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1103515245u + 12345u;
            const double t = static_cast<double>(i) / rate;
            const double v = loud ? 6000.0 * std::sin(2 * M_PI * 330 * t) +
                                        5000.0 * std::sin(2 * M_PI * (2500 + 700 * c) * t) +
                                        3000.0 * ((static_cast<int>(noise >> 16) & 0x7FFF) / 16384.0 - 1.0)
                                  : 40.0 * std::sin(2 * M_PI * 200 * t);
            out[static_cast<std::size_t>(i) * channels + c] = static_cast<std::int16_t>(std::lround(v));
        }
    }
    return out;
}

// A chained Ogg stream: `links` copies of one piece one after another, each
// its own logical stream (serial numbers 1, 2, ...), as a radio recording is.
inline std::vector<std::uint8_t> ChainOgg(const std::vector<std::uint8_t>& piece, std::uint32_t links) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t link = 1; link <= links; ++link) {
        std::size_t at = out.size();
        out.insert(out.end(), piece.begin(), piece.end());
        while (at < out.size()) {
            std::uint8_t* page = &out[at];
            std::size_t bytes = ogg_pages::kHeaderBytes + page[ogg_pages::kSegmentsAt];
            for (int i = 0; i < page[ogg_pages::kSegmentsAt]; ++i) bytes += page[ogg_pages::kHeaderBytes + i];
            for (int b = 0; b < 4; ++b) page[14 + b] = static_cast<std::uint8_t>(link >> (8 * b));
            const std::uint32_t checksum = ogg_pages::PageChecksum(page, bytes);
            for (int b = 0; b < 4; ++b)
                page[ogg_pages::kChecksumAt + b] = static_cast<std::uint8_t>(checksum >> (8 * b));
            at += bytes;
        }
    }
    return out;
}

// An Ogg page header at `at` of `out` (grown to hold it): version 0, the
// given segment table, the rest zeros. Its checksum is left 0, which no page
// of such bytes has: a header that only looks like a page's.
inline void PlantPageHeader(std::vector<std::uint8_t>& out, std::size_t at, const std::vector<std::uint8_t>& lacing) {
    out.resize(std::max(out.size(), at + ogg_pages::kHeaderBytes + lacing.size()));
    std::memcpy(&out[at], "OggS", 4);
    out[at + ogg_pages::kSegmentsAt] = static_cast<std::uint8_t>(lacing.size());
    std::copy(lacing.begin(), lacing.end(), out.begin() + static_cast<std::ptrdiff_t>(at + ogg_pages::kHeaderBytes));
}

// MP3 with a LAME info frame (so the decoder drops the encoder delay and
// padding): constant kbps, or with a vbrQuality of 0 (best) to 9 (smallest)
// the encoder's variable bitrate.
inline std::vector<std::uint8_t> EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, std::uint32_t rate,
                                           int kbps = 128, int vbrQuality = -1) {
    std::vector<std::uint8_t> out;
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, static_cast<int>(rate));
    lame_set_out_samplerate(lame, static_cast<int>(rate));
    if (vbrQuality >= 0) {
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_quality(lame, static_cast<float>(vbrQuality));
    } else {
        lame_set_brate(lame, kbps);
    }
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    const int frames = static_cast<int>(pcm.size() / channels);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(frames) * 5 / 4 + 7200);
    std::vector<std::int16_t> copy(pcm);
    int n = channels == 2 ? lame_encode_buffer_interleaved(lame, copy.data(), frames, buffer.data(),
                                                           static_cast<int>(buffer.size()))
                          : lame_encode_buffer(lame, copy.data(), copy.data(), frames, buffer.data(),
                                               static_cast<int>(buffer.size()));
    if (n > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    n = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (n > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    // The info frame at the start now knows the totals.
    std::vector<unsigned char> tag(2880);
    const std::size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag.data(), tagSize);
    lame_close(lame);
    return out;
}

}  // namespace fixtures
