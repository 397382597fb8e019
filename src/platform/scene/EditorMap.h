#pragma once
// A map set in content: look up by key (a missing key is a failing engine
// call), enumerate in authored order.
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Types.h"

namespace platform {

template <class K, class V>
class EditorMap {
public:
    std::vector<std::pair<K, V>> entries;

    const V& operator[](const K& key) const {
        for (const auto& e : entries)
            if (e.first == key) return e.second;
        throw EngineError("key not found in map");
    }
    const V* Find(const K& key) const {
        for (const auto& e : entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    void Set(const K& key, V value) {
        for (auto& e : entries)
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        entries.emplace_back(key, std::move(value));
    }
    size_t size() const { return entries.size(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
};

}  // namespace platform
