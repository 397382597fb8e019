// predicaments: the game.
//   predicaments                      play in a window
//   predicaments --headless --script FILE|-   run a driver script with no window
//   predicaments check [ASSETS_DIR]   validate the content sources
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Driver.h"
#include "app/Frontend.h"
#include "game/GameClasses.h"
#include "platform/log/Log.h"

namespace {

// Returns 2 so that a caller can report a bad command line and leave with that status in one
// statement; a null reason prints the usage text alone.
int Usage(const char* why = nullptr) {
    if (why) std::fprintf(stderr, "predicaments: %s\n", why);
    std::fprintf(stderr,
                 "usage:\n"
                 "  predicaments [--data-dir DIR] [--pack FILE]           play in a window\n"
                 "  predicaments --headless [--data-dir DIR] [--pack FILE] [--scene NAME] [--strict]\n"
                 "               [--event-logging-status available|missing] [--screenshot-size WxH]\n"
                 "               --script FILE|-                          run a driver script\n"
                 "  predicaments --script FILE   play the window from a driver script (waits count frames)\n"
                 "  predicaments check [ASSETS_DIR]                       validate the content\n");
    return 2;
}

// Hands the work to the bake tool beside this executable. On success execv replaces this process,
// so the tool's exit status is what the shell sees, and the lines after the call run only if the
// tool could not be started.
int Check(int argc, char** argv) {
    std::string assets = argc > 2 ? argv[2] : PRED_SOURCE_DIR "/assets";
    std::string dir = app::ExecutableDir();
    std::string bake = dir + "/predicaments-bake";
    std::vector<std::string> args = {
        bake, "--check", "--assets", assets, "--font", "quicksand_bold=unused", "--start-scene", app::Options().scene};
    // The audio arguments are added only when generated audio is present, so the check also runs
    // without it.
    if (std::filesystem::exists(dir + "/gen/audio/audio_manifest.txt")) {
        args.push_back("--audio");
        args.push_back(dir + "/gen/audio");
    }
    // execv takes an array of char pointers ended by null. These point into the strings of args,
    // so args must not change from here on.
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    execv(bake.c_str(), cargs.data());
    std::fprintf(stderr, "predicaments: cannot run %s: %s\n", bake.c_str(), std::strerror(errno));
    return 2;
}

}  // namespace

// Exit status is 2 for a bad command line and 1 when the headless game cannot launch or its script
// cannot be read; otherwise it comes from the check, the window or the driver.
int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "check") return Check(argc, argv);
    app::Options opt;
    bool headless = false, strict = false;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after an option and moves i past it, so the loop does not read the
        // value as an option of its own. With "--pack" as the last argument there is nothing to
        // take, and the exception becomes a usage message below.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(std::string(what) + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--headless")
                headless = true;
            else if (a == "--strict")
                strict = true;
            else if (a == "--script")
                script = value("--script");
            else if (a == "--data-dir")
                opt.dataDir = value("--data-dir");
            else if (a == "--pack")
                opt.packPath = value("--pack");
            else if (a == "--scene")
                opt.scene = value("--scene");
            else if (a == "--event-logging-status") {
                opt.eventLoggingStatus = value("--event-logging-status");
                if (opt.eventLoggingStatus != "available" && opt.eventLoggingStatus != "missing")
                    return Usage("--event-logging-status is available or missing");
            } else if (a == "--screenshot-size") {
                std::string s = value("--screenshot-size");
                int w = 0, h = 0;
                // Both numbers must be read and lie between 16 and 8192: "540x960" passes, while
                // "540" yields one number and "8x960" is too narrow.
                if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
                    return Usage("--screenshot-size is WxH, e.g. 540x960");
                opt.screenshotW = w;
                opt.screenshotH = h;
            } else if (a == "--help" || a == "-h") {
                // Help that was asked for is not an error, so Usage's 2 is dropped in favour of 0.
                Usage();
                return 0;
            } else {
                return Usage(("unknown option " + a).c_str());
            }
        } catch (const std::invalid_argument& e) {
            return Usage(e.what());
        }
    }
    // Done before the split, so that the classes are registered whichever way the game is run.
    game::RegisterAllClasses();
    if (!headless) {
        // A script in the window measures it as a player meets it (see README).
        opt.windowScript = script;
        return app::RunWindowed(opt);
    }
    // Headless play has no input but the script, so a missing one is refused before the game is
    // built.
    if (script.empty()) return Usage("--headless needs --script FILE (or - for standard input)");
    platform::Log::SetEcho(false);
    app::App game(opt);
    try {
        game.Launch();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "predicaments: %s\n", e.what());
        return 1;
    }
    app::Driver driver(game, std::cout);
    driver.strict = strict;
    driver.screenshot = app::HeadlessScreenshot();
    int rc;
    // A lone dash reads commands from standard input, so another program can drive the game
    // through a pipe; any other value is opened as a file.
    if (script == "-") {
        rc = driver.Run(std::cin);
    } else {
        std::ifstream in(script);
        if (!in) {
            std::fprintf(stderr, "predicaments: cannot read script %s\n", script.c_str());
            return 1;
        }
        rc = driver.Run(in);
    }
    // The result is held in rc so the game can shut down first and the script's outcome still
    // becomes the exit status.
    game.Shutdown();
    return rc;
}
