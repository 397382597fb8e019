/*
 * Turns interleaved float samples into complete WAV or Ogg Vorbis files held in memory. The WAV
 * path computes the final size first, then moves one write pointer through header and samples,
 * each Put helper returning the next free byte. The Vorbis path feeds the samples in chunks to
 * libvorbis, packs the packets that come out into Ogg pages and appends the pages to the result.
 * Nothing is kept between calls.
 */
#include "Encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace audiogen {

namespace {

// Little-endian writes into a buffer sized up front (GCC 12 misreads small
// vector inserts as overflows under -O2).
std::uint8_t* Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    return p + 2;
}
// The low half goes first, so 0x11223344 is stored as 44 33 22 11.
std::uint8_t* Put32(std::uint8_t* p, std::uint32_t v) { return Put16(Put16(p, v & 0xFFFF), v >> 16); }
std::uint8_t* PutTag(std::uint8_t* p, const char* tag) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(tag[i]);
    return p + 4;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav16(const std::vector<float>& x, int channels, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(x.size() * 2);
    std::vector<std::uint8_t> out(44 + std::size_t(dataBytes));
    std::uint8_t* p = out.data();
    p = PutTag(p, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 44 header bytes minus 8 gives
    // 36, plus the samples.
    p = Put32(p, 36 + dataBytes);
    p = PutTag(p, "WAVE");
    p = PutTag(p, "fmt ");
    p = Put32(p, 16);
    p = Put16(p, 1);  // integer PCM
    p = Put16(p, static_cast<std::uint32_t>(channels));
    p = Put32(p, static_cast<std::uint32_t>(rate));
    p = Put32(p, static_cast<std::uint32_t>(rate * channels * 2));
    p = Put16(p, static_cast<std::uint32_t>(channels * 2));
    p = Put16(p, 16);
    p = PutTag(p, "data");
    p = Put32(p, dataBytes);
    for (float s : x) {
        // Clamping comes first so the rounded value fits 16 bits. Scaling by 32767 on both sides
        // keeps it symmetric: 1.0 gives 32767, -1.0 gives -32767, and 0.5 rounds up to 16384.
        const long v = std::lround(std::clamp(double(s), -1.0, 1.0) * 32767.0);
        p = Put16(p, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

std::vector<std::uint8_t> EncodeVorbis(const std::vector<float>& x, int channels, int rate, float quality, int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (int rc = vorbis_encode_init_vbr(&vi, channels, rate, quality); rc != 0) {
        // At this point vi is the sole object set up, so it is all that has to be released before
        // throwing.
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis_encode_init_vbr failed (" + std::to_string(rc) + ") for " +
                                 std::to_string(channels) + " ch at " + std::to_string(rate) + " Hz");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "predicaments-audiogen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    std::vector<std::uint8_t> out;
    auto writePage = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    // Audio must start on a fresh page, as the Ogg Vorbis mapping requires.
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            // A block need not yield exactly one packet, so packets are taken until none is left.
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) writePage(og);
            }
        }
    };
    // Integer division drops a trailing incomplete frame: 9 samples in stereo give 4 frames.
    const std::size_t frames = x.size() / channels;
    constexpr std::size_t kChunk = 4096;
    for (std::size_t start = 0; start < frames; start += kChunk) {
        const std::size_t n = std::min(kChunk, frames - start);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buf[c][i] = x[(start + i) * channels + c];
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Writing zero frames tells libvorbis the stream has ended. The drain after it collects the
    // samples still buffered and the packet that carries the end-of-stream mark.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    // Teardown runs in reverse order of setup, because the block refers to the analysis state and
    // that state refers to vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace audiogen
