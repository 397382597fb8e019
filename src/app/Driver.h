#pragma once
// The headless driver: runs the game with no window at a fixed step of
// 1/60 s, driven by a line script. Every command answers one JSON line on
// standard output, flushed at once.
//
// Nothing a script says may crash or hang the game: numbers are checked for
// range before use, one command simulates at most kMaxWaitSeconds of game,
// a command that fails inside the game answers one error and the run goes
// on, and every answer is valid JSON whatever bytes the line held.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/App.h"

namespace app {

class Driver {
public:
    Driver(App& app, std::ostream& out) : app_(app), out_(out) {}
    bool strict = false;
    // Renders the current frame to a PNG; returns "" or an error text.
    std::function<std::string(App&, const std::string& file, int w, int h)> screenshot;

    // Runs every line of `in`; returns the process exit status.
    int Run(std::istream& in);
    // One line (without newline); returns false on quit. Sets `malformed` on
    // a malformed line.
    bool Execute(const std::string& line, int lineNo, bool& malformed);

    static constexpr float kStep = 1.0f / 60.0f;
    // Bounds on what one command may ask for.
    static constexpr double kMaxWaitSeconds = 3600;
    static constexpr double kMaxFrames = kMaxWaitSeconds * 60;
    static constexpr double kMaxTimeScale = 100;

    // Where a screenshot may be written: into a folder that exists, or into
    // a new folder inside the data folder. "" or why not.
    static std::string CheckScreenshotPath(const std::string& file, const std::string& dataDir);

private:
    using Args = std::vector<std::string>;
    struct Command {
        const char* name;
        size_t minArgs, maxArgs;
        const char* usage;                             // the error for a wrong number of arguments
        bool needsGame;                                // answers "the game is not running" after a failed relaunch
        std::string (Driver::*run)(const Args& args);  // the answer
    };
    static const std::vector<Command>& Commands();

    std::string Wait(const Args& a);
    std::string Frames(const Args& a);
    std::string TapCmd(const Args& a);
    std::string TapAt(const Args& a);
    void ReachScreenshotTop();
    std::string Back(const Args& a);
    std::string Call(const Args& a);
    std::string TimeScale(const Args& a);
    std::string Focus(const Args& a);
    std::string RelaunchCmd(const Args& a);
    std::string Screenshot(const Args& a);
    std::string DumpCmd(const Args& a);
    std::string Quit(const Args& a);

    std::string StepFrames(long frames);
    void Answer(const std::string& json);
    std::string Dump();
    std::string Tap(const std::string& name);
    App& app_;
    std::ostream& out_;
    bool quit_ = false;
};

}  // namespace app
