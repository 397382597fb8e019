#pragma once
// Fixtures shared by the audio tests: clip builders, a WAV writer that can
// produce every layout the decoder accepts (and broken ones), and the level
// measurements the asset checks use.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDecoder.h"

namespace audiotest {

constexpr double kPi = 3.14159265358979323846;

inline std::shared_ptr<const platform::PcmClip> MakeClip(std::vector<float> samples, int channels = 1,
                                                         int rate = platform::kMixRate) {
    auto c = std::make_shared<platform::PcmClip>();
    c->channels = channels;
    c->sampleRate = rate;
    c->frames = static_cast<std::int64_t>(samples.size()) / channels;
    c->samples = std::move(samples);
    return c;
}

// Mono sine holding `periods` whole periods of `periodFrames` each, starting at
// `phase` (radians) so frame 0 is not a zero crossing.
inline std::vector<float> Sine(int periodFrames, int periods, float amp, double phase) {
    std::vector<float> s(std::size_t(periodFrames) * std::size_t(periods));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amp * std::cos(2.0 * kPi * double(i) / periodFrames + phase));
    return s;
}

struct WavShape {
    std::uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t subFormat = 1;
    int channels = 1;
    int rate = 44100;
    int bits = 16;
    int blockAlignOverride = 0;
    bool junkChunkFirst = false;  // an odd-sized chunk before fmt, to exercise padding
};

inline void Put16(std::vector<std::uint8_t>& o, std::uint32_t v) {
    o.push_back(std::uint8_t(v & 0xFF));
    o.push_back(std::uint8_t((v >> 8) & 0xFF));
}
inline void Put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}
inline void PutTag(std::vector<std::uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(std::uint8_t(t[i]));
}

// Encodes interleaved samples in [-1, 1] in the layout `shape` describes.
inline std::vector<std::uint8_t> MakeWav(const WavShape& shape, const std::vector<float>& x) {
    std::vector<std::uint8_t> data;
    for (float s : x) {
        const double v = std::fmax(-1.0, std::fmin(1.0, double(s)));
        const bool isFloat = shape.format == 3 || (shape.format == 0xFFFE && shape.subFormat == 3);
        if (isFloat) {
            const float f = s;  // unclamped: tests also write NaN on purpose
            std::uint32_t b;
            std::memcpy(&b, &f, 4);
            Put32(data, b);
        } else if (shape.bits == 8) {
            data.push_back(std::uint8_t(std::lround(v * 127.0) + 128));
        } else if (shape.bits == 16) {
            Put16(data, std::uint16_t(std::int16_t(std::lround(v * 32767.0))));
        } else if (shape.bits == 24) {
            const auto i = std::int32_t(std::lround(v * 8388607.0));
            data.push_back(std::uint8_t(i & 0xFF));
            data.push_back(std::uint8_t((i >> 8) & 0xFF));
            data.push_back(std::uint8_t((i >> 16) & 0xFF));
        } else {
            Put32(data, std::uint32_t(std::int32_t(std::llround(v * 2147483647.0))));
        }
    }
    std::vector<std::uint8_t> fmt;
    const int blockAlign = shape.blockAlignOverride ? shape.blockAlignOverride : shape.channels * shape.bits / 8;
    Put16(fmt, shape.format);
    Put16(fmt, std::uint32_t(shape.channels));
    Put32(fmt, std::uint32_t(shape.rate));
    Put32(fmt, std::uint32_t(shape.rate * blockAlign));
    Put16(fmt, std::uint32_t(blockAlign));
    Put16(fmt, std::uint32_t(shape.bits));
    if (shape.format == 0xFFFE) {
        Put16(fmt, 22);
        Put16(fmt, std::uint32_t(shape.bits));
        Put32(fmt, shape.channels == 2 ? 3u : 4u);
        Put16(fmt, shape.subFormat);
        const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guidTail, guidTail + 14);
    }
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 0);  // patched below
    PutTag(out, "WAVE");
    if (shape.junkChunkFirst) {
        PutTag(out, "LIST");
        Put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});  // three bytes plus the pad byte
    }
    PutTag(out, "fmt ");
    Put32(out, std::uint32_t(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    PutTag(out, "data");
    Put32(out, std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    const auto riff = std::uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + std::size_t(i)] = std::uint8_t((riff >> (8 * i)) & 0xFF);
    return out;
}

// RMS over 10 ms blocks, leaving out blocks more than 30 dB below the loudest:
// the level of the part of a clip that is actually sounding.
inline double GatedRmsDb(const platform::PcmClip& c) {
    const std::int64_t block = platform::kMixRate / 100;
    std::vector<std::pair<double, std::int64_t>> blocks;
    double loudest = 0.0;
    for (std::int64_t start = 0; start < c.frames; start += block) {
        const std::int64_t n = std::min(block, c.frames - start);
        double sum = 0.0;
        for (std::int64_t f = start; f < start + n; ++f)
            for (int ch = 0; ch < c.channels; ++ch) sum += double(c.At(f, ch)) * c.At(f, ch);
        const double ms = sum / double(n * c.channels);
        loudest = std::max(loudest, ms);
        blocks.emplace_back(ms, n);
    }
    double sum = 0.0;
    std::int64_t count = 0;
    for (auto [ms, n] : blocks)
        if (ms >= loudest * 1e-3) {
            sum += ms * double(n);
            count += n;
        }
    return count ? 10.0 * std::log10(sum / double(count)) : -300.0;
}

// Byte offsets where each Ogg page starts.
inline std::vector<std::size_t> OggPageStarts(const std::vector<std::uint8_t>& b) {
    std::vector<std::size_t> starts;
    std::size_t pos = 0;
    while (pos + 27 <= b.size()) {
        starts.push_back(pos);
        const std::size_t segments = b[pos + 26];
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += b[pos + 27 + i];
        pos += 27 + segments + body;
    }
    return starts;
}

inline double PeakDb(const platform::PcmClip& c) {
    double p = 0.0;
    for (float s : c.samples) p = std::max(p, double(std::fabs(s)));
    return p > 0.0 ? 20.0 * std::log10(p) : -300.0;
}

}  // namespace audiotest
