#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

// Base of a scene component that exists exactly once and is created on demand. Derived classes
// that override Awake call GenericSingleton<T>::Awake first.
template <class T>
class GenericSingleton : public engine::Component {
public:
    // The registered instance; the first active T in the loaded scenes, else a new object named
    // after T. Never null while a world runs.
    static T* Instance() {
        if (T* t = instance_.Get()) return t;
        engine::World* world = engine::World::Current();
        if (!world) return nullptr;
        T* found = world->FindObjectOfType<T>();
        if (!found) found = world->CreateObject(TypeName())->template AddComponent<T>();
        instance_ = found;
        return found;
    }

protected:
    // A second instance removes its whole object.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (T* registered = instance_.Get(); registered && registered != self) {
            engine::World::Destroy(&GetGameObject());
            return;
        }
        instance_ = self;
    }

private:
    static std::string TypeName() {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        return name;
    }

    static inline engine::Ref<T> instance_;
};
