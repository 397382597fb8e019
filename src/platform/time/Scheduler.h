#pragma once
// Delayed calls: run once, on the main loop, after a number of seconds of
// game time. Never cancelled; a time scale of 0 holds them back. A call
// created while the due calls run waits for the next frame, so a chain of
// zero-second calls cannot spin a frame forever.
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <vector>

namespace platform {

class Scheduler {
public:
    void After(double now, double seconds, std::function<void()> fn, std::string label);
    // Runs every call due at `now` that existed before this pass began.
    // `guard` wraps each call in a callback boundary.
    void RunDue(double now, const std::function<void(const std::string&, const std::function<void()>&)>& guard);
    size_t pending() const { return heap_.size(); }

private:
    struct Item {
        double due;
        uint64_t seq;
        std::function<void()> fn;
        std::string label;
    };
    struct Later {
        bool operator()(const Item& a, const Item& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    std::priority_queue<Item, std::vector<Item>, Later> heap_;
    uint64_t seq_ = 0;
};

}  // namespace platform
