#include "platform/time/Scheduler.h"

namespace platform {

void Scheduler::After(double now, double seconds, std::function<void()> fn, std::string label) {
    if (!(seconds > 0)) seconds = 0;  // negative and NaN delays mean "as soon as possible"
    heap_.push(Item{now + seconds, seq_++, std::move(fn), std::move(label)});
}

void Scheduler::RunDue(double now, const std::function<void(const std::string&, const std::function<void()>&)>& guard) {
    const uint64_t limit = seq_;
    std::vector<Item> later;  // created during this pass, put back afterwards
    while (!heap_.empty() && heap_.top().due <= now) {
        Item item = std::move(const_cast<Item&>(heap_.top()));
        heap_.pop();
        if (item.seq >= limit) {
            later.push_back(std::move(item));
            continue;
        }
        guard(item.label, item.fn);
    }
    for (auto& i : later) heap_.push(std::move(i));
}

}  // namespace platform
