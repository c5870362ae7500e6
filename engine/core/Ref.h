#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and every handle to it; cleared when the object is destroyed so that
// handles read null instead of dangling.
struct Lifeline {
    Object* target = nullptr;
    bool Alive() const { return target != nullptr; }
};

// A weak handle to an engine object (a game object, a component, or an interface a component
// implements). Reads null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr);  // defined in Object.h (needs Object's lifeline)
    Ref(std::shared_ptr<Lifeline> life, T* ptr) : life_(std::move(life)), ptr_(ptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.GetLifeline()), ptr_(other.RawUnchecked()) {}

    T* Get() const { return life_ && life_->target ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    const std::shared_ptr<Lifeline>& GetLifeline() const { return life_; }
    T* RawUnchecked() const { return ptr_; }
    // The target was set once and has been destroyed since (as opposed to never set).
    bool WasDestroyed() const { return life_ && !life_->target; }

private:
    std::shared_ptr<Lifeline> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.GetLifeline().get());
    }
};
