#pragma once
#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/Geometry.h"
#include "game/render_tools/ICullableObject.h"

// An object the culling system tracks through a bounding sphere in its own local space. The
// system writes LOD and visibility and sets the change flags; consumers poll and clear them.
class CullableObject : public engine::Component, public ICullableObject {
    GT_TYPE(CullableObject, engine::Component)
public:
    bool HasVisibleChanged() const override { return hasVisibleChanged_; }
    void SetHasVisibleChanged(bool value) override { hasVisibleChanged_ = value; }
    bool HasLODChanged() const override { return hasLODChanged_; }
    void SetHasLODChanged(bool value) override { hasLODChanged_ = value; }
    int LOD() const override { return lod_; }
    bool IsVisible() const override { return isVisible_; }
    void SetLOD(int lod) { lod_ = lod; }
    void SetIsVisible(bool visible) { isVisible_ = visible; }

    // This consumer's changed flag over the transform's change version; GetSphereInfo clears it.
    bool HasTransformChanged() const;
    // Centre = box centre, radius = the largest half-extent.
    void SetLocalBounds(const engine::Bounds& localBounds);
    void SetLocalProperties(const glm::vec3& position, float radiusValue);
    // World centre and radius (scale not applied); clears the transform flag.
    void GetSphereInfo(glm::vec3& position, float& radiusOut);

    // Installed by the culling system while registered; invoked with this object on destroy.
    std::function<void(CullableObject*)> OnRemove;

    glm::vec3 localPosition{0};
    float radius = 0;

protected:
    void OnDestroy() override;

private:
    bool hasVisibleChanged_ = false;
    bool hasLODChanged_ = false;
    int lod_ = 0;
    bool isVisible_ = false;
    uint64_t seenTransformVersion_ = 0;
};
