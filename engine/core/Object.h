#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class TypeInfo;

// Base of game objects and components: a name, a unique instance id and the lifeline that weak
// handles share.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& GetName() const { return name_; }
    virtual void SetName(std::string n) { name_ = std::move(n); }
    uint64_t GetInstanceId() const { return instanceId_; }
    const std::shared_ptr<Lifeline>& GetLifeline() const { return life_; }
    bool IsDestroyed() const { return !life_->target; }

protected:
    // Called by the owner when the object really goes away: handles read null from here on.
    void Sever() { life_->target = nullptr; }

    // Per-frame dispatch flags of derived engine types, kept next to the vtable pointer so the
    // check before each call shares its cache line.
    uint8_t runFlags_ = 0;

private:
    uint64_t instanceId_;
    std::shared_ptr<Lifeline> life_;

protected:
    std::string name_;
};

template <class T>
Ref<T>::Ref(T* ptr) {
    if (!ptr) return;
    if constexpr (std::is_base_of_v<Object, T>) {
        life_ = static_cast<const Object*>(ptr)->GetLifeline();
        ptr_ = ptr;
    } else {
        // An interface: the implementing object must derive from Object.
        if (const Object* obj = dynamic_cast<const Object*>(ptr)) {
            life_ = obj->GetLifeline();
            ptr_ = ptr;
        }
    }
}

// True when the handle is empty or its target is gone; the usual "is it there" test.
template <class T>
bool IsNull(const Ref<T>& r) {
    return r.Get() == nullptr;
}

}  // namespace engine
