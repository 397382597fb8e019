#pragma once
// The headless driver: runs the game with no window at a fixed step of
// 1/60 s, driven by a line script. Every command answers one JSON line on
// standard output, flushed at once.
#include <functional>
#include <iosfwd>
#include <string>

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

private:
    void Answer(const std::string& json);
    std::string Dump();
    std::string Tap(const std::string& name);
    App& app_;
    std::ostream& out_;
};

}  // namespace app
