#pragma once
// The window front end (SDL2) and the offscreen renderer used for headless
// screenshots.
#include <functional>
#include <string>

#include "app/App.h"

namespace app {

// Plays the game in a window until it is closed; returns the exit status.
int RunWindowed(const Options& options);

// The driver's screenshot command, or an empty function when this build has
// no renderer.
std::function<std::string(App&, const std::string& file, int w, int h)> HeadlessScreenshot();

}  // namespace app
