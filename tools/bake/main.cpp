// predicaments-bake: validates the content sources and writes the pack.
//   predicaments-bake --assets DIR [--audio DIR] [--font NAME=FILE]... [--art-scale S] (--out PACK | --check)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Bake.h"
#include "game/GameClasses.h"
#include "platform/log/Log.h"

static int Usage() {
    std::fprintf(stderr,
                 "usage: predicaments-bake --assets DIR [--audio DIR] [--font NAME=FILE]... [--art-scale S] "
                 "[--start-scene NAME] (--out PACK | --check)\n");
    return 2;
}

int main(int argc, char** argv) {
    bake::BakeOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--check") {
            o.checkOnly = true;
        } else if (a == "--assets" && (v = next())) {
            o.assetsDir = v;
        } else if (a == "--audio" && (v = next())) {
            o.audioDir = v;
        } else if (a == "--start-scene" && (v = next())) {
            o.startScene = v;
        } else if (a == "--out" && (v = next())) {
            o.outPack = v;
        } else if (a == "--art-scale" && (v = next())) {
            o.artScale = std::stof(v);
        } else if (a == "--font" && (v = next())) {
            std::string f = v;
            auto eq = f.find('=');
            if (eq == std::string::npos) return Usage();
            o.fonts.emplace_back(f.substr(0, eq), f.substr(eq + 1));
        } else {
            std::fprintf(stderr, "unknown or incomplete option: %s\n", a.c_str());
            return Usage();
        }
    }
    if (o.assetsDir.empty() || (!o.checkOnly && o.outPack.empty())) return Usage();
    platform::Log::SetEcho(false);
    game::RegisterAllClasses();
    bake::BakeReport r = bake::RunBake(o);
    // A file that does not parse is the cause of what follows from it (names
    // it defines that others miss): its error comes first.
    std::stable_sort(r.errors.begin(), r.errors.end(), [](const auto& a, const auto& b) {
        const bool ca = a.message.rfind("YAML syntax error", 0) == 0, cb = b.message.rfind("YAML syntax error", 0) == 0;
        if (ca != cb) return ca;
        std::string fa = a.pos.file ? *a.pos.file : "", fb = b.pos.file ? *b.pos.file : "";
        if (fa != fb) return fa < fb;
        if (a.pos.line != b.pos.line) return a.pos.line < b.pos.line;
        return a.pos.col < b.pos.col;
    });
    for (const auto& e : r.errors) {
        // One line per error, whatever a library or a damaged file put in
        // its message: line breaks become spaces, other control bytes \xNN.
        std::string line;
        for (unsigned char c : e.Describe()) {
            if (c == '\n' || c == '\r')
                line += ' ';
            else if (c < 0x20 || c == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                line += buf;
            } else
                line += static_cast<char>(c);
        }
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (!r.ok()) {
        std::fprintf(stderr, "%zu content error(s)\n", r.errors.size());
        return 1;
    }
    std::printf("%s\n", r.summary.c_str());
    return 0;
}
