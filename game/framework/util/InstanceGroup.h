/*
 * Holds a list of distinct members under an id, in the order they were added. Both changes search
 * the whole list with ==, so T needs that operator.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

// A named group of members, each at most once.
template <class T>
class InstanceGroup {
public:
    std::string instanceID;
    std::vector<T> instanceGroup;

    explicit InstanceGroup(std::string id) : instanceID(std::move(id)) {}

    const std::string& ID() const { return instanceID; }
    int Count() const { return static_cast<int>(instanceGroup.size()); }
    // 0 <= index < Count().
    const T& Instance(int index) const { return instanceGroup[static_cast<size_t>(index)]; }
    void AddInstance(const T& instance) {
        if (std::find(instanceGroup.begin(), instanceGroup.end(), instance) == instanceGroup.end())
            instanceGroup.push_back(instance);
    }
    // Later members move down one index: removing the first of three turns index 2 into 1. An
    // unknown member changes nothing.
    void RemoveInstance(const T& instance) {
        auto it = std::find(instanceGroup.begin(), instanceGroup.end(), instance);
        if (it != instanceGroup.end()) instanceGroup.erase(it);
    }
};
