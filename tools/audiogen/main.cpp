// predicaments-audiogen OUTDIR [--report]
// Renders every game clip from code (no recorded samples) into OUTDIR and
// writes OUTDIR/audio_manifest.txt: one "name file length_seconds loop" line
// per clip. The same binary always writes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Clips.h"
#include "Encode.h"

namespace fs = std::filesystem;
using namespace audiogen;

namespace {

// One clip's result as it leaves its worker thread. The samples stay beside the encoded bytes
// because main still measures length and loudness from them; a non-empty error marks a failed
// clip.
struct Rendered {
    std::vector<float> samples;  // interleaved
    int channels = 1;
    std::vector<std::uint8_t> file;
    std::string fileName;
    std::string error;
};

// Picks the path by kind: music is rendered in stereo and becomes Ogg, both effect kinds are mono
// and become WAV. Failures are thrown, and the worker in main turns them into the error text.
Rendered Render(const ClipDef& def) {
    Rendered r;
    // Seeding by name, not by place in the clip list, lets clips be added or reordered without
    // changing the noise of the others.
    Rng rng = Rng::FromName(def.name);
    if (def.kind == ClipKind::Music) {
        r.samples = def.renderStereo(rng);
        r.channels = 2;
        Master(r.samples, 2, kMusicRmsDb + def.trimDb, kMusicCeilingDb, true);
        // A fixed serial (from the name) keeps the Ogg stream byte-identical.
        const int serial = static_cast<int>(Rng::FromName(def.name, 7).Next() & 0x7FFFFFFF);
        r.file = EncodeVorbis(r.samples, 2, kRate, kMusicQuality, serial);
        r.fileName = def.name + ".ogg";
    } else {
        Buffer mono = def.renderMono(rng);
        const bool loop = def.kind == ClipKind::EffectLoop;
        Master(mono, 1, kEffectRmsDb + def.trimDb, kEffectCeilingDb, loop);
        // Trimming must come before encoding, so that the file and the length in the manifest
        // agree. Loops keep their full length, since a cut would move the seam where they repeat.
        if (!loop) TrimOneShot(mono);
        r.samples = std::move(mono);
        r.file = EncodeWav16(r.samples, 1, kRate);
        r.fileName = def.name + ".wav";
    }
    if (r.samples.empty()) throw std::runtime_error("clip '" + def.name + "' rendered silence");
    return r;
}

// Writes beside the target and renames over it, so that a run stopped halfway through writing
// leaves the earlier file in place.
void WriteFile(const fs::path& path, const void* data, std::size_t size) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot open '" + tmp.string() + "' for writing");
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("failed writing '" + tmp.string() + "'");
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) throw std::runtime_error("cannot move '" + tmp.string() + "' to '" + path.string() + "': " + ec.message());
}

int Usage() {
    std::cerr << "usage: predicaments-audiogen OUTDIR [--report]\n"
                 "  writes every game clip and OUTDIR/audio_manifest.txt\n"
                 "  --report  print peak and loudness per clip\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--report")
            report = true;
        else if (arg == "-h" || arg == "--help")
            return Usage();
        else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "predicaments-audiogen: unknown option '" << arg << "'\n";
            return Usage();
        } else if (outDir.empty())
            outDir = arg;
        else {
            std::cerr << "predicaments-audiogen: more than one OUTDIR given ('" << outDir << "', '" << arg << "')\n";
            return Usage();
        }
    }
    if (outDir.empty()) return Usage();

    try {
        std::error_code ec;
        fs::create_directories(outDir, ec);
        if (ec) throw std::runtime_error("cannot create output directory '" + outDir + "': " + ec.message());

        const auto& clips = AllClips();
        // Sized before any thread starts: each worker writes only its own element, so no lock is
        // needed and no element moves.
        std::vector<Rendered> results(clips.size());
        // Clips are independent (each seeds its own noise), so render them in parallel.
        std::vector<std::thread> workers;
        for (std::size_t i = 0; i < clips.size(); ++i)
            workers.emplace_back([&, i] {
                // An exception that leaves a thread's function ends the whole process, so it is
                // kept as text and raised again on the main thread.
                try {
                    results[i] = Render(clips[i]);
                } catch (const std::exception& e) {
                    results[i].error = e.what();
                }
            });
        for (auto& w : workers) w.join();

        std::ostringstream manifest;
        if (report) std::printf("%-24s %8s %8s %8s\n", "clip", "seconds", "peak dB", "rms dB");
        // Goes in clip-list order, not in order of completion, so neither the manifest nor the
        // first error reported depends on thread timing.
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const Rendered& r = results[i];
            if (!r.error.empty()) throw std::runtime_error("rendering '" + clips[i].name + "': " + r.error);
            WriteFile(fs::path(outDir) / r.fileName, r.file.data(), r.file.size());
            // Samples are interleaved: 96000 floats of stereo are 48000 frames, and the length
            // counts frames.
            const std::size_t frames = r.samples.size() / std::size_t(r.channels);
            const double seconds = double(frames) / kRate;
            char line[256];
            // Four fields split by spaces, which the bake tool reads back with >>, so names must
            // hold no whitespace. Loop is 0 only for Effect.
            std::snprintf(line, sizeof line, "%s %s %.6f %d\n", clips[i].name.c_str(), r.fileName.c_str(), seconds,
                          clips[i].kind == ClipKind::Effect ? 0 : 1);
            manifest << line;
            if (report)
                std::printf("%-24s %8.3f %8.2f %8.2f\n", clips[i].name.c_str(), seconds,
                            GainToDb(Peak(r.samples.data(), r.samples.size())),
                            GainToDb(GatedRms(r.samples.data(), frames, r.channels)));
        }
        const std::string text = manifest.str();
        // Written last, so the manifest is replaced only once all clips have been rendered and
        // written.
        WriteFile(fs::path(outDir) / "audio_manifest.txt", text.data(), text.size());
    } catch (const std::exception& e) {
        std::cerr << "predicaments-audiogen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
