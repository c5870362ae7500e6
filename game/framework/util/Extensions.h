#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"

struct OtherExtentions {
    // Switches the object that carries obj on or off.
    static void SetActive(engine::Component* obj, bool value) {
        if (obj) obj->GetGameObject().SetActive(value);
    }
};

struct MaskExtentions {
    // Bit (layer & 31) of the mask.
    static bool LayerInMask(engine::LayerMask mask, int layer) { return (mask.value >> (layer & 31)) & 1u; }
};

struct MathExtentions {
    // The lower bound is tested first.
    static float Clamp(float value, float minValue, float maxValue) {
        if (value < minValue) return minValue;
        if (value > maxValue) return maxValue;
        return value;
    }
};

struct ArrayExtentions {
    // A new array: the elements of array followed by item.
    template <class T>
    static std::vector<T> Add(const std::vector<T>& array, const T& item) {
        std::vector<T> out;
        out.reserve(array.size() + 1);
        out.insert(out.end(), array.begin(), array.end());
        out.push_back(item);
        return out;
    }
};

struct TransformExtensions {
    // The T of the highest ancestor that has one; the transform itself is not examined.
    template <class T>
    static T* GetTopmostParentComponent(const engine::Transform* transform) {
        T* found = nullptr;
        for (const engine::Transform* t = transform ? transform->GetParent() : nullptr; t; t = t->GetParent())
            if (T* c = t->GetGameObject().template GetComponent<T>()) found = c;
        return found;
    }
};
