#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// Keeps one map mark on its moving object; disabling it removes the mark.
class TransformMarker : public engine::Component {
    GT_TYPE(TransformMarker, engine::Component)
public:
    bool autoMark = false;
    int32_t type = 0;

    int64_t Id() const { return id; }
    void AddType(int32_t markType) { type = markType; }
    void ActiveMarker();
    void RemoveMarker();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Transform> cacheTransform;
    int64_t id = -1;
    uint64_t seenVersion_ = 0;
};
