/*
 * Recognises a clip by its leading bytes, checks its container strictly and unpacks it into
 * interleaved floats at kMixRate. Decode picks DecodeWav or DecodeOgg from what Detect finds and
 * passes either result through ResampleTo; DecodeFile loads the bytes and then does the same.
 * ProbeLength shares the container checks, ParseWav for WAV and the VorbisFile wrapper for Ogg,
 * but stops before unpacking samples. Errors go through Fail, which throws, so a caller gets a
 * whole clip or none. Nothing is kept between calls.
 */
#include "platform/audio/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform {

namespace {

// Being noreturn lets callers end a branch, or a whole function such as ProbeLength, with a call
// to this and no return value after it.
[[noreturn]] void Fail(const std::string& name, const std::string& reason) {
    throw std::runtime_error("audio clip '" + name + "': " + reason);
}

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. The caller
// must have checked that the bytes exist.
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more shifted by 24 would land in the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Compares exactly four bytes and knows nothing of the buffer's end, so callers check the length
// first.
bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// ---- WAV -----------------------------------------------------------------

constexpr std::uint16_t kWavPcm = 1;
constexpr std::uint16_t kWavFloat = 3;
constexpr std::uint16_t kWavExtensible = 0xFFFE;

// What ParseWav learned from the headers. Offsets count from the start of the file. Frames()
// divides by blockAlign, which starts at 0, so it may be called only on a layout that ParseWav has
// returned.
struct WavLayout {
    std::uint16_t format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
    std::size_t dataOffset = 0;
    std::size_t dataBytes = 0;
    std::int64_t Frames() const { return static_cast<std::int64_t>(dataBytes / std::size_t(blockAlign)); }
};

// Walks the chunk list once, noting where the format and the samples are, and judges the values
// only after the walk, since the data chunk may come before the fmt chunk. Unknown chunks are
// stepped over. The samples themselves are not looked at, which keeps this cheap enough for
// ProbeLength.
WavLayout ParseWav(std::span<const std::uint8_t> b, const std::string& name) {
    if (b.size() < 12) Fail(name, "WAV file is " + std::to_string(b.size()) + " bytes, too short for a RIFF header");
    if (!Tag(b.data(), "RIFF") || !Tag(b.data() + 8, "WAVE")) Fail(name, "not a RIFF/WAVE file");
    WavLayout w;
    bool haveFmt = false, haveData = false;
    std::size_t pos = 12;
    // A chunk header takes 8 bytes, so a shorter tail ends the walk quietly. The walk also ends
    // once both chunks are found, and whatever follows them is not checked.
    while (pos + 8 <= b.size() && !(haveFmt && haveData)) {
        const std::uint8_t* h = b.data() + pos;
        const std::string id(reinterpret_cast<const char*>(h), 4);
        const std::size_t size = Le32(h + 4);
        const std::size_t body = pos + 8;
        // The loop condition guarantees body <= b.size(), so this cannot wrap. Comparing size with
        // what remains also avoids adding a size taken from the file to an offset before it has
        // been checked.
        const std::size_t remaining = b.size() - body;
        if (size > remaining) {
            if (id == "data")
                Fail(name, "data chunk declares " + std::to_string(size) + " bytes but only " +
                               std::to_string(remaining) + " remain (truncated file)");
            Fail(name, "chunk '" + id + "' at byte " + std::to_string(pos) + " runs past the end of the file");
        }
        if (id == "fmt ") {
            // The fields read below reach up to byte 16 of the chunk body.
            if (size < 16) Fail(name, "fmt chunk is " + std::to_string(size) + " bytes, expected at least 16");
            const std::uint8_t* f = b.data() + body;
            w.format = Le16(f);
            w.channels = Le16(f + 2);
            w.rate = static_cast<int>(Le32(f + 4));
            w.blockAlign = Le16(f + 12);
            w.bits = Le16(f + 14);
            // The extensible form keeps the real encoding further on in the chunk. Replacing the
            // format here lets the checks below and DecodeWav deal with just PCM and float.
            if (w.format == kWavExtensible) {
                if (size < 40) Fail(name, "extensible fmt chunk is " + std::to_string(size) + " bytes, expected 40");
                w.format = Le16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (id == "data") {
            w.dataOffset = body;
            w.dataBytes = size;
            haveData = true;
        }
        // An odd-sized chunk is followed by a pad byte that its size does not count: a body at 44
        // with size 5 puts the next header at 50. Without this step the walk would read the
        // following header one byte early.
        pos = body + size + (size & 1);  // chunks are word-aligned
    }
    if (!haveFmt) Fail(name, "WAV file has no 'fmt ' chunk");
    if (!haveData) Fail(name, "WAV file has no 'data' chunk");
    if (w.channels != 1 && w.channels != 2)
        Fail(name, "unsupported channel count " + std::to_string(w.channels) + " (mono or stereo only)");
    if (w.rate < 1000 || w.rate > 384000) Fail(name, "implausible sample rate " + std::to_string(w.rate) + " Hz");
    // These are exactly the encodings DecodeWav can unpack. Its switch treats any width other than
    // 8, 16 and 24 as 32-bit, so a width added here needs a case there too.
    const bool pcmOk = w.format == kWavPcm && (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32);
    const bool floatOk = w.format == kWavFloat && w.bits == 32;
    if (!pcmOk && !floatOk)
        Fail(name, "unsupported WAV encoding (format " + std::to_string(w.format) + ", " + std::to_string(w.bits) +
                       " bits); expected PCM 8/16/24/32-bit or float32");
    // DecodeWav steps through the data by sample width and ignores blockAlign, so the two must
    // agree: 24-bit stereo has to give 2 * 24 / 8 = 6. As channels and bits are known to be
    // nonzero by now, this also rules out a blockAlign of 0 before the division below and in
    // Frames().
    if (w.blockAlign != w.channels * w.bits / 8)
        Fail(name, "block align " + std::to_string(w.blockAlign) + " does not match " + std::to_string(w.channels) +
                       " channels of " + std::to_string(w.bits) + " bits");
    // With 4-byte frames, 4002 bytes would leave half a frame over, so such a file is refused
    // rather than rounded down.
    if (w.dataBytes % std::size_t(w.blockAlign) != 0)
        Fail(name, "data chunk of " + std::to_string(w.dataBytes) + " bytes is not a whole number of " +
                       std::to_string(w.blockAlign) + "-byte frames");
    if (w.dataBytes == 0) Fail(name, "WAV file has no audio frames");
    return w;
}

// WAV data is already interleaved in the order PcmClip wants, so one flat loop over all samples
// serves mono and stereo alike. Integer widths are divided by their negative full scale, which
// puts the lowest value at exactly -1 and the highest just below 1.
PcmClip DecodeWav(std::span<const std::uint8_t> b, const std::string& name) {
    const WavLayout w = ParseWav(b, name);
    PcmClip clip;
    clip.channels = w.channels;
    clip.sampleRate = w.rate;
    clip.frames = w.Frames();
    const std::size_t count = static_cast<std::size_t>(clip.frames) * std::size_t(w.channels);
    clip.samples.resize(count);
    const std::uint8_t* p = b.data() + w.dataOffset;
    for (std::size_t i = 0; i < count; ++i) {
        float v = 0.0f;
        if (w.format == kWavFloat) {
            // The bit pattern is assembled as an integer and then copied, which works for
            // unaligned data and on any byte order.
            std::uint32_t bits = Le32(p + i * 4);
            std::memcpy(&v, &bits, sizeof v);
            // One NaN or infinity would spoil every output sample it is added to in the mix, so it
            // is stopped here. Finite values beyond 1 pass through unchanged.
            if (!std::isfinite(v))
                Fail(name, "non-finite float sample at frame " + std::to_string(i / std::size_t(w.channels)));
        } else {
            switch (w.bits) {
                // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0
                // and 255 becomes about 0.992.
                case 8: v = (float(p[i]) - 128.0f) / 128.0f; break;
                case 16: v = float(static_cast<std::int16_t>(Le16(p + i * 2))) / 32768.0f; break;
                case 24: {
                    const std::uint8_t* s = p + i * 3;
                    std::int32_t x = s[0] | (s[1] << 8) | (s[2] << 16);
                    // Sign extension from 24 to 32 bits: bytes FF FF FF give 16777215, and taking
                    // away 16777216 leaves -1.
                    if (x & 0x800000) x -= 0x1000000;
                    v = float(x) / 8388608.0f;
                    break;
                }
                // Divided as double, which holds any 32-bit integer exactly, so rounding happens
                // once, on the way to float.
                default: v = float(static_cast<std::int32_t>(Le32(p + i * 4)) / 2147483648.0); break;
            }
        }
        clip.samples[i] = v;
    }
    return clip;
}

// ---- Ogg Vorbis ----------------------------------------------------------

struct MemoryStream {
    // Borrowed from the caller's span, which must stay alive as long as the decoder reads from it.
    const std::uint8_t* data;
    std::size_t size;
    // Kept between 0 and size by StreamRead and StreamSeek; the subtraction in StreamRead relies
    // on that.
    std::size_t pos;
};

// Follows the fread contract that vorbisfile expects: the result counts whole items, and 0 means
// the end of the data. With 10 bytes left and items of 4, it copies 8, returns 2 and leaves the
// last 2 unread.
std::size_t StreamRead(void* out, std::size_t size, std::size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const std::size_t bytes = std::min(size * count, s->size - s->pos) / size * size;
    std::memcpy(out, s->data + s->pos, bytes);
    s->pos += bytes;
    return bytes / size;
}

// Follows fseek: 0 on success, -1 on failure with the position unchanged. A whence other than
// SEEK_CUR or SEEK_END counts from the start.
int StreamSeek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(s->pos);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(s->size);
    const ogg_int64_t target = base + offset;
    // A target equal to size is allowed, because vorbisfile seeks to the very end to learn how
    // long the stream is.
    if (target < 0 || target > static_cast<ogg_int64_t>(s->size)) return -1;
    s->pos = static_cast<std::size_t>(target);
    return 0;
}

long StreamTell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

// vorbisfile quietly decodes whatever complete pages it finds, so a cut-off
// download would play short without complaint. Walk the page framing first to
// turn that into an error.
void CheckOggFraming(std::span<const std::uint8_t> b, const std::string& name) {
    std::size_t pos = 0;
    bool ended = false;
    while (pos < b.size()) {
        // The fixed part of an Ogg page header is 27 bytes, the last of which counts the entries
        // of the segment table that follows.
        if (b.size() - pos < 27)
            Fail(name, "Ogg data ends inside a page header at byte " + std::to_string(pos) + " (truncated file)");
        if (!Tag(b.data() + pos, "OggS")) Fail(name, "no Ogg page at byte " + std::to_string(pos) + " (corrupt data)");
        const std::size_t segments = b[pos + 26];
        if (b.size() - pos < 27 + segments)
            Fail(name, "Ogg page at byte " + std::to_string(pos) + " is cut short (truncated file)");
        std::size_t body = 0;
        // The page body is as long as the table's entries added up. Entries of 255 and 10 make a
        // body of 265, so the page takes 27 + 2 + 265 = 294 bytes and the next must start right
        // there.
        for (std::size_t i = 0; i < segments; ++i) body += b[pos + 27 + i];
        if (b.size() - pos < 27 + segments + body)
            Fail(name, "Ogg page at byte " + std::to_string(pos) + " is cut short (truncated file)");
        // Bit 0x04 of the flags byte marks the last page of a logical stream. A file cut exactly
        // between two pages passes the length checks, and this is what gives it away.
        if (b[pos + 5] & 0x04) ended = true;
        pos += 27 + segments + body;
    }
    if (!ended) Fail(name, "Ogg stream has no end-of-stream page (truncated file)");
}

// Turns a vorbisfile error code into the reason part of a Fail message. Opening, reading and
// asking for the length all report their errors through it.
std::string OvError(int code) {
    switch (code) {
        case OV_EREAD: return "read error";
        case OV_ENOTVORBIS: return "Ogg stream is not Vorbis audio";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "invalid Vorbis header";
        case OV_EFAULT: return "internal Vorbis decoder fault";
        case OV_HOLE: return "corrupt data (gap in the stream)";
        case OV_EBADLINK: return "corrupt data (bad link in the stream)";
        case OV_EINVAL: return "invalid Vorbis stream";
        default: return "Vorbis error " + std::to_string(code);
    }
}

// Ties an open vorbisfile handle to a scope, so that a Fail thrown halfway through decoding still
// releases it. The library holds a pointer to stream_, so the object must stay where it was built;
// that is why copying is deleted.
class VorbisFile {
public:
    VorbisFile(std::span<const std::uint8_t> b, const std::string& name) : stream_{b.data(), b.size(), 0} {
        CheckOggFraming(b, name);
        // The close callback is null because the bytes belong to the caller. Having seek and tell
        // makes the stream seekable, which the total length queries need.
        const ov_callbacks callbacks = {StreamRead, StreamSeek, nullptr, StreamTell};
        // A throw here means the destructor never runs; vorbisfile has already cleared its own
        // state when opening fails.
        if (int rc = ov_open_callbacks(&stream_, &file_, nullptr, 0, callbacks); rc != 0) Fail(name, OvError(rc));
        open_ = true;
    }
    ~VorbisFile() {
        if (open_) ov_clear(&file_);
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;
    OggVorbis_File* get() { return &file_; }

private:
    MemoryStream stream_;
    OggVorbis_File file_{};
    bool open_ = false;
};

// Pulls the stream through vorbisfile block by block and interleaves its per-channel output. The
// length is counted from what was really decoded, while the total the stream reports serves just
// to reserve memory.
PcmClip DecodeOgg(std::span<const std::uint8_t> b, const std::string& name) {
    VorbisFile vf(b, name);
    const vorbis_info* info = ov_info(vf.get(), -1);
    if (info == nullptr) Fail(name, "Vorbis stream has no info header");
    PcmClip clip;
    clip.channels = info->channels;
    clip.sampleRate = static_cast<int>(info->rate);
    if (clip.channels != 1 && clip.channels != 2)
        Fail(name, "unsupported channel count " + std::to_string(clip.channels) + " (mono or stereo only)");
    if (clip.sampleRate < 1000 || clip.sampleRate > 384000)
        Fail(name, "implausible sample rate " + std::to_string(clip.sampleRate) + " Hz");
    const ogg_int64_t total = ov_pcm_total(vf.get(), -1);
    // The reservation is capped at 60 * 60 * 48000 = 172800000 frames, so a wild total cannot ask
    // for unbounded memory up front. Longer clips still decode, as the vector grows when needed.
    if (total > 0)
        clip.samples.reserve(static_cast<std::size_t>(std::min<ogg_int64_t>(total, 60LL * 60 * 48000)) *
                             std::size_t(clip.channels));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(vf.get(), &pcm, 4096, &section);
        // Zero is the end of the stream and a negative value an error code. Gaps are errors too,
        // so a damaged clip is refused instead of playing with a jump.
        if (n == 0) break;
        if (n < 0) Fail(name, OvError(static_cast<int>(n)) + " after frame " + std::to_string(clip.frames));
        // An Ogg file may chain several streams, each with its own header, and section tells which
        // one this block came from. PcmClip has one channel count and one rate, so a change of
        // either cannot be represented.
        const vorbis_info* now = ov_info(vf.get(), section);
        if (now == nullptr || now->channels != clip.channels || now->rate != info->rate)
            Fail(name, "chained Ogg stream changes its channel count or rate");
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < clip.channels; ++c) clip.samples.push_back(pcm[c][i]);
        clip.frames += n;
    }
    if (clip.frames == 0) Fail(name, "Vorbis stream has no audio frames");
    return clip;
}

// Linear interpolation is enough here: the packs are authored at 44.1 kHz and
// this only catches the odd clip saved at another rate.
void ResampleTo(PcmClip& clip, int rate) {
    // Clips already at the target rate keep their samples untouched.
    if (clip.sampleRate == rate) return;
    // Source frames per output frame. From 22050 to 44100 Hz this is 0.5, so 100 frames become
    // 200, and output frame 3 reads position 1.5, halfway between source frames 1 and 2.
    const double step = double(clip.sampleRate) / rate;
    const auto frames = static_cast<std::int64_t>(std::llround(double(clip.frames) / step));
    // Holds at least one frame: a very short clip at a high rate can round to zero frames, and
    // then yields a single silent one, since Mixer::Play refuses an empty clip.
    std::vector<float> out(static_cast<std::size_t>(std::max<std::int64_t>(frames, 1)) * std::size_t(clip.channels));
    for (std::int64_t i = 0; i < frames; ++i) {
        const double pos = double(i) * step;
        const auto i0 = std::min(static_cast<std::int64_t>(pos), clip.frames - 1);
        // At the end there is no next frame, so the last one is blended with itself.
        const auto i1 = std::min(i0 + 1, clip.frames - 1);
        const float frac = static_cast<float>(pos - double(i0));
        for (int c = 0; c < clip.channels; ++c) {
            const float a = clip.At(i0, c), b = clip.At(i1, c);
            out[static_cast<std::size_t>(i * clip.channels + c)] = a + (b - a) * frac;
        }
    }
    clip.samples = std::move(out);
    clip.frames = std::max<std::int64_t>(frames, 1);
    clip.sampleRate = rate;
}

}  // namespace

AudioFormat AudioDecoder::Detect(std::span<const std::uint8_t> b) {
    // A RIFF file can hold other things than audio, hence the second tag at byte 8, which needs 12
    // bytes in all.
    if (b.size() >= 12 && Tag(b.data(), "RIFF") && Tag(b.data() + 8, "WAVE")) return AudioFormat::Wav;
    if (b.size() >= 4 && Tag(b.data(), "OggS")) return AudioFormat::OggVorbis;
    return AudioFormat::Unknown;
}

PcmClip AudioDecoder::Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    PcmClip clip;
    switch (Detect(bytes)) {
        case AudioFormat::Wav: clip = DecodeWav(bytes, name); break;
        case AudioFormat::OggVorbis: clip = DecodeOgg(bytes, name); break;
        case AudioFormat::Unknown:
            if (bytes.empty()) Fail(name, "file is empty");
            Fail(name,
                 "unrecognised audio data (neither RIFF/WAVE nor Ogg), " + std::to_string(bytes.size()) + " bytes");
    }
    // Done for both formats, so a decoded clip leaves here at kMixRate whatever its file said.
    ResampleTo(clip, kMixRate);
    return clip;
}

PcmClip AudioDecoder::DecodeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open file");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail(path, "read error");
    return Decode(bytes, path);
}

// Runs the same container checks as Decode, so truncated files fail here too. Faults within the
// audio, such as a non-finite float sample, show up only in Decode.
double AudioDecoder::ProbeLength(std::span<const std::uint8_t> bytes, const std::string& name) {
    switch (Detect(bytes)) {
        case AudioFormat::Wav: {
            const WavLayout w = ParseWav(bytes, name);
            // Uses the file's own rate, before any resampling: 88200 frames at 44100 Hz give 2
            // seconds.
            return double(w.Frames()) / w.rate;
        }
        case AudioFormat::OggVorbis: {
            VorbisFile vf(bytes, name);
            const double seconds = ov_time_total(vf.get(), -1);
            // vorbisfile returns its negative error code as a double here, so it is cast back to
            // find the message.
            if (seconds < 0.0) Fail(name, OvError(static_cast<int>(seconds)));
            return seconds;
        }
        case AudioFormat::Unknown: break;
    }
    if (bytes.empty()) Fail(name, "file is empty");
    Fail(name, "unrecognised audio data (neither RIFF/WAVE nor Ogg), " + std::to_string(bytes.size()) + " bytes");
}

}  // namespace platform
