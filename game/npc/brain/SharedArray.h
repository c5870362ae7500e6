#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// An array held by handle, as the brain's status record holds its paths and cast buffers:
// copying the record copies the handle, never the items, so a record's array is the owner's own
// array (a patrol path, a wave's cast buffer). An empty handle reads as an empty array.
template <class T>
class SharedArray {
public:
    SharedArray() = default;
    explicit SharedArray(std::shared_ptr<std::vector<T>> items) : items_(std::move(items)) {}
    static SharedArray Make(std::vector<T> items) {
        return SharedArray(std::make_shared<std::vector<T>>(std::move(items)));
    }

    size_t Length() const { return items_ ? items_->size() : 0; }
    bool Empty() const { return Length() == 0; }
    T& operator[](size_t i) const { return (*items_)[i]; }
    std::vector<T>* Items() const { return items_.get(); }
    // The same array, not merely equal items.
    bool operator==(const SharedArray& other) const { return items_ == other.items_; }
    void Clear() { items_.reset(); }

private:
    std::shared_ptr<std::vector<T>> items_;
};
