#include <cstdio>

#include "app/Frontend.h"

namespace app {

// Until the window front end lands: say so rather than pretend.
int RunWindowed(const Options&) {
    std::fprintf(stderr, "predicaments: this build has no window front end yet; use --headless --script FILE\n");
    return 2;
}

std::function<std::string(App&, const std::string&, int, int)> HeadlessScreenshot() { return {}; }

}  // namespace app
