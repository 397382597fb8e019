#pragma once
// Shared pieces of the front-end tests: baked packs loaded into a world, an
// offscreen frame to look at, and colour checks with a tolerance (edges are
// filtered, so tests sample inside shapes and allow a few levels of error).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "game/GameClasses.h"
#include "platform/Engine.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/content/Content.h"

namespace render_test {

using namespace platform;

inline void RegisterOnce() {
    static bool done = [] {
        game::RegisterAllClasses();
        Log::SetEcho(false);
        return true;
    }();
    (void)done;
}

// A pack and a world built from one of its scenes.
struct Scene {
    std::unique_ptr<Content> content;
    std::unique_ptr<World> world;

    Scene(const char* pack, const char* scene) {
        RegisterOnce();
        content = Content::LoadPack(pack);
        world = std::make_unique<World>();
        content->Attach(*world);
        world->MakeCurrent();
        world->LoadSceneNow(scene);
    }
    GameObject& Find(const std::string& path) const {
        GameObject* o = world->FindPath(path);
        if (!o) throw std::runtime_error("the test scene has no " + path);
        return *o;
    }
    const Material* Mat(const std::string& name) const {
        const Material* m = content->FindMaterial(name);
        if (!m) throw std::runtime_error("the test pack has no material " + name);
        return m;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(1.f / 60);
    }
};

inline Scene FixtureScene() { return Scene(PRED_RENDER_FIXTURE_PACK, "Fixture"); }
inline Scene DemoScene() { return Scene(PRED_DEMO_PACK, "Demo"); }

struct Rgb {
    int r, g, b;
};

inline Rgb RgbOf(uint32_t rgba) {
    return {static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF), static_cast<int>((rgba >> 8) & 0xFF)};
}

inline std::string Hex(Rgb c) {
    char b[16];
    std::snprintf(b, sizeof b, "#%02X%02X%02X", c.r, c.g, c.b);
    return b;
}

inline testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 6) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << Hex(got) << ", expected " << Hex(want) << " (±" << tolerance << ")";
}

inline Rgb PixelOf(const OffscreenFrame& f, int x, int y) { return RgbOf(f.PixelAt(x, y)); }

// Pixels within [x0, x1) x [y0, y1) that are near a colour.
inline int CountNear(const OffscreenFrame& f, int x0, int y0, int x1, int y1, Rgb want, int tolerance = 24) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += static_cast<bool>(Near(PixelOf(f, x, y), want, tolerance));
    return n;
}

// Reads a PNG into an RGBA8888 surface (null with a test failure when it cannot).
inline SDL_Surface* LoadPng(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

inline uint32_t SurfacePixel(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// A mono 16-bit WAV tone of `seconds`, its bytes kept in `store`.
inline AudioClip ToneClip(const char* name, float seconds, std::string& store) {
    const int frames = static_cast<int>(seconds * 44100);
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) store.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    store.clear();
    store += "RIFF";
    put(36 + 2 * frames, 4);
    store += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(44100, 4);
    put(88200, 4);  // bytes per second
    put(2, 2);      // block
    put(16, 2);     // bits
    store += "data";
    put(2 * frames, 4);
    for (int i = 0; i < frames; ++i)
        put(static_cast<uint16_t>(static_cast<int16_t>(16000 * std::sin(i * 2 * 3.14159265 * 440 / 44100))), 2);
    AudioClip c;
    c.name = name;
    c.length = seconds;
    c.format = "wav";
    c.data = store;
    return c;
}

constexpr Rgb kBackdrop{0x20, 0x20, 0x20};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kYellow{255, 255, 0};

}  // namespace render_test
