#pragma once

namespace engine {
class GameObject;
}

// The skin loader of a pedestrian, as the combat component reads it to find the active skin.
class INPCSkinLoader {
public:
    virtual ~INPCSkinLoader() = default;
    virtual bool IsFemale() const = 0;
    virtual engine::GameObject* FemaleSkinObject() const = 0;
    virtual engine::GameObject* MaleSkinObject() const = 0;
};
