#pragma once
#include "engine/core/World.h"

namespace engine {

// A scene singleton: found in the loaded scenes on first use, cached, and found again once the
// cached one is destroyed. Null while none exists; callers test for absence.
template <class T>
class SceneSingleton {
public:
    static T* Instance() {
        if (T* t = cache_.Get()) return t;
        World* w = World::Current();
        if (!w) return nullptr;
        T* found = w->FindObjectOfType<T>();
        cache_ = Ref<T>(found);
        return found;
    }
    static void Forget() { cache_.Reset(); }

private:
    static inline Ref<T> cache_;
};

}  // namespace engine
