/*
 * Turns PCM held in memory into a complete Ogg Vorbis stream in memory. Samples pass through
 * libvorbis as blocks, come out as packets, and libogg gathers those into pages whose bytes are
 * appended to the result. The three header packets must go in before any audio, and an empty write
 * ends the input.
 */
#pragma once
// Ogg Vorbis encoding of 16-bit PCM, for what makes sound files at build or
// test time (the demo content, the sound tests and the decode benchmark).
// The game itself only decodes.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ogg_encode {

// Interleaved samples of `channels` channels at rate, encoded at a
// variable-bitrate quality (-0.1 .. 1.0); empty when the encoder refuses
// the format.
inline std::vector<std::uint8_t> Encode(const std::vector<std::int16_t>& pcm, int channels, std::uint32_t rate,
                                        float quality) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Testing `channels` first also keeps the division into frames below from dividing by zero.
    if (channels < 1 || vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), quality) != 0) {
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
    // Copies the page at once, as its pointers lead into memory the stream reuses.
    auto putPage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    while (ogg_stream_flush(&stream, &page)) putPage();
    // An incomplete last frame is dropped: 7 stereo samples make 3 frames.
    const std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass gets 0.
        const std::size_t n = std::min<std::size_t>(1024, frames - at);
        if (n == 0) {
            // Zero marks the end of input, so the encoder releases its last blocks. Empty `pcm`
            // comes here on the first pass.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            // Splits the interleaving and scales to -1.0 up to just under 1.0: in stereo, frame 5
            // of channel 1 is pcm[11].
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = pcm[(at + i) * channels + c] / 32768.0f;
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
    // Cleared in reverse order of setup; `info` goes last because `dsp` refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace ogg_encode
