#pragma once
// Container encoders for the generated clips. Both return the whole file so
// the caller decides where it lands.
#include <cstdint>
#include <vector>

namespace audiogen {

// 16-bit PCM WAV, rounded (no dither: identical bytes every run).
std::vector<std::uint8_t> EncodeWav16(const std::vector<float>& interleaved, int channels, int rate);

// Ogg Vorbis VBR at `quality` (-0.1..1). A fixed stream serial keeps the output
// byte-identical across runs; libvorbis itself is deterministic.
std::vector<std::uint8_t> EncodeVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality,
                                       int serial);

}  // namespace audiogen
