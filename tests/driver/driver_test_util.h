#pragma once
// Running the built game headless on a pack baked from a fixture folder, and
// reading its JSON answers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/GameDriver.h"

namespace driver_test {

namespace fs = std::filesystem;
using namespace testing_support;
using platform::Value;

// Bakes `assets` into `out` with the built bake tool; fails the test on errors.
inline void BakeFixture(const std::string& assets, const std::string& out) {
    std::string cmd = Quote(PRED_BAKE_EXE) + " --assets " + Quote(assets) +
                      " --font quicksand_bold=" + Quote(PRED_FONT_PATH) + " --out " + Quote(out) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    std::string text;
    while (fgets(buf, sizeof buf, p)) text += buf;
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
}

}  // namespace driver_test
