#include "demo_ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace demo {

Bytes EncodeOgg(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, static_cast<long>(rate), 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    auto putPage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    while (ogg_stream_flush(&stream, &page)) putPage();
    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t n = std::min<std::size_t>(1024, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    putPage();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) putPage();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<std::int16_t> MakeVoiceLine(double pitch, int syllables, std::uint32_t rate) {
    const double pi = std::acos(-1.0);
    const auto syllable = static_cast<std::size_t>(rate * 0.16);
    const auto pause = static_cast<std::size_t>(rate * 0.05);
    std::vector<std::int16_t> out;
    double phase = 0;
    for (int s = 0; s < syllables; ++s) {
        // Each syllable has its own vowel colour and a small rise or fall.
        const double start = pitch * (1.0 + 0.08 * ((s * 5) % 3 - 1));
        const double end = start * (s % 2 ? 0.92 : 1.06);
        const double formant = 2.0 + (s * 7) % 4;
        for (std::size_t i = 0; i < syllable; ++i) {
            const double t = static_cast<double>(i) / syllable;
            const double f = start + (end - start) * t;
            phase += 2 * pi * f / rate;
            const double envelope = std::sin(pi * t);
            const double v = 0.6 * std::sin(phase) + 0.3 * std::sin(formant * phase) + 0.1 * std::sin(5 * phase);
            out.push_back(static_cast<std::int16_t>(std::lround(v * envelope * 0.5 * 32767)));
        }
        out.insert(out.end(), pause, 0);
    }
    return out;
}

}  // namespace demo
