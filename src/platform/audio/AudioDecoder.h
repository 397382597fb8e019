#pragma once
// Turns clip files (WAV or Ogg Vorbis, already in memory) into float PCM at
// the mixer's rate. Bad data throws std::runtime_error naming the clip and
// what is wrong with it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

inline constexpr int kMixRate = 44100;

// Decoded audio: interleaved float samples in [-1, 1].
struct PcmClip {
    int channels = 0;  // 1 or 2
    int sampleRate = kMixRate;
    std::int64_t frames = 0;
    std::vector<float> samples;  // frames * channels

    double Seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
    float At(std::int64_t frame, int channel) const {
        return samples[static_cast<std::size_t>(frame * channels + channel)];
    }
};

enum class AudioFormat { Unknown, Wav, OggVorbis };

class AudioDecoder {
public:
    // By magic bytes, not by file name.
    static AudioFormat Detect(std::span<const std::uint8_t> bytes);

    // Decodes the whole clip, resampling linearly to kMixRate when the file has
    // another rate. Accepts WAV (integer PCM 8/16/24/32-bit, float32; mono or
    // stereo) and Ogg Vorbis (mono or stereo). `name` only labels errors.
    static PcmClip Decode(std::span<const std::uint8_t> bytes, const std::string& name);

    // Reads and decodes a file; errors name the path.
    static PcmClip DecodeFile(const std::string& path);

    // Length in seconds from the headers alone (WAV) or the stream's final
    // granule position (Ogg), without decoding the audio.
    static double ProbeLength(std::span<const std::uint8_t> bytes, const std::string& name = "clip");
};

}  // namespace platform
