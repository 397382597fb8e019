// A long session keeps a flat footprint: two thousand levels played one after
// another, with a relaunch now and then, leave the game's resident memory
// where it was after the first two hundred. Whatever keeps an entry per level
// played (a call history, a list nobody drains) shows up here as growth.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/GameDriver.h"

namespace {
using namespace testing_support;

double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif

TEST(LongSession, TwoThousandLevelCyclesKeepMemoryFlat) {
    // ASan holds freed memory back in quarantine on purpose: its resident
    // memory says nothing about the game's.
    if (kUnderAsan) GTEST_SKIP() << "resident memory under AddressSanitizer is the sanitizer's";
    Scratch dir;
    GameDriver game(dir.path());
    game.Wait(0.1);
    double at200 = 0;
    for (int cycle = 1; cycle <= 2000; ++cycle) {
        // Each cycle is a level won and the next one started and played a while.
        game.Send("call MenuController.ShowSuccessScreen");
        game.Send("call MenuController.NextLevel");
        game.Wait(0.5);
        if (cycle % 500 == 250) {
            ASSERT_TRUE(game.Send("relaunch").Find("ok")->AsBool());
        }
        if (cycle == 200) at200 = ResidentMb(game.pid());
    }
    const double at2000 = ResidentMb(game.pid());
    ASSERT_GT(at200, 0);
    EXPECT_LE(at2000 - at200, 1.0) << "resident memory " << at200 << " MB after 200 cycles, " << at2000
                                   << " MB after 2000";
    EXPECT_EQ(game.Close(), 0);
}

}  // namespace
