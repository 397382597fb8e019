/*
 * Records service calls twice over: in a bounded in-memory queue that Drain empties, and, once a
 * directory is set, as JSON lines in a file per service. Files that would grow past the size limit
 * are rotated, and a few older ones are kept.
 */
#include "platform/services/ServiceJournal.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>

namespace platform {
namespace {

struct JournalState {
    std::deque<ServiceCall> pending;
    std::string dir;
    std::map<std::string, size_t> sizes;  // bytes in each service's current journal, once looked at
};

// Built on first use, so a call made during static initialisation finds it ready.
JournalState& S() {
    static JournalState s;
    return s;
}

void Rotate(const std::string& dir, const std::string& service) {
    std::error_code ec;
    namespace fs = std::filesystem;
    fs::remove(ServiceJournal::JournalPath(dir, service, ServiceJournal::kKeptOlder), ec);
    // Goes from the oldest down so no file is overwritten before it has moved: with two kept, 1
    // becomes 2, then the current file becomes 1. Errors from missing files are ignored.
    for (int i = ServiceJournal::kKeptOlder; i > 0; --i)
        fs::rename(ServiceJournal::JournalPath(dir, service, i - 1), ServiceJournal::JournalPath(dir, service, i), ec);
}

void Append(JournalState& s, const ServiceCall& c) {
    std::string path = ServiceJournal::JournalPath(s.dir, c.service);
    auto known = s.sizes.find(c.service);
    if (known == s.sizes.end()) {
        std::error_code ec;
        auto size = std::filesystem::file_size(path, ec);
        known = s.sizes.emplace(c.service, ec ? 0 : static_cast<size_t>(size)).first;
    }
    Value line = Value::Map();
    line.Set("call", Value::Str(c.call));
    line.Set("args", c.args);
    std::string text = line.ToJson() + "\n";
    // An empty file is not rotated, so a single line above the limit is still written.
    if (known->second > 0 && known->second + text.size() > ServiceJournal::kRotateBytes) {
        Rotate(s.dir, c.service);
        known->second = 0;
    }
    if (std::FILE* f = std::fopen(path.c_str(), "a")) {
        if (std::fwrite(text.data(), 1, text.size(), f) == text.size()) known->second += text.size();
        std::fclose(f);
    }
}

}  // namespace

// For directory d and service ads this gives d/ads.journal.jsonl, and with older 2,
// d/ads.journal.2.jsonl.
std::string ServiceJournal::JournalPath(const std::string& dir, const std::string& service, int older) {
    std::string path = dir;
    path += '/';
    path += service;
    path += ".journal";
    if (older > 0) {
        path += '.';
        path += std::to_string(older);
    }
    path += ".jsonl";
    return path;
}

void ServiceJournal::Record(const std::string& service, const std::string& call, Value args) {
    JournalState& s = S();
    ServiceCall c{service, call, std::move(args)};
    // Written before c is moved into the queue. A full queue then drops its oldest call.
    if (!s.dir.empty()) Append(s, c);
    if (s.pending.size() >= kMaxPending) s.pending.pop_front();
    s.pending.push_back(std::move(c));
}

std::vector<ServiceCall> ServiceJournal::Drain() {
    JournalState& s = S();
    std::vector<ServiceCall> out(std::make_move_iterator(s.pending.begin()), std::make_move_iterator(s.pending.end()));
    s.pending.clear();
    s.pending.shrink_to_fit();
    return out;
}

void ServiceJournal::SetDirectory(const std::string& dir) {
    JournalState& s = S();
    s.dir = dir;
    // The cached sizes belong to the former directory's files. An empty dir stops the file
    // writing.
    s.sizes.clear();
}

}  // namespace platform
