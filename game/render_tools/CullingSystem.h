#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/render_tools/CullableObject.h"
#include "engine/render/CullingGroup.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Tells registered objects once per frame whether they are in view and in which distance band
// they lie around the anchor. Results lag one rendered frame: each Update reads what the culling
// group computed while the previous frame rendered.
class CullingSystem : public engine::Component {
    GT_TYPE(CullingSystem, engine::Component)
public:
    struct CullingElementInfo {
        engine::Ref<CullableObject> internalObject;
        bool visible = false;
        int lod = -1;
        int queryLOD = -1;
        bool queryVisible = false;
    };

    engine::Ref<engine::Camera> defaultCamera;
    int maxSupportElement = 1024;
    std::vector<float> defaultDistanceBands{25, 50};

    void SetCamera(engine::Camera* camera);
    void SetAnchorTransform(engine::Transform* anchorTransform);
    // Pending until the next frame's update. Refused with an error line when every slot would be
    // taken; a refused object is left as if there were no culling system.
    bool AddElement(CullableObject* cullableObject);
    void RemoveElement(CullableObject* cullingObject);
    void OnRemoveCullableObject(CullableObject* cullableObject);

    int CurrentCount() const { return currentCount_; }
    int BandCount() const { return bandCount_; }
    const CullingElementInfo* Element(int index) const;
    const engine::BoundingSphere* Sphere(int index) const;
    // The element index of a registered object, or -1.
    int IndexOf(const CullableObject* cullableObject) const;
    bool IsPending(const CullableObject* cullableObject) const;
    engine::CullingGroup* Group() const { return group_.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReadResults();
    void PushChanges();
    void AddPending();
    void Compact();
    void FollowMoved();

    std::vector<CullingElementInfo> elements_;
    std::vector<engine::BoundingSphere> boundingSpheres_;
    std::vector<int> queryArray_;
    std::unique_ptr<engine::CullingGroup> group_;
    int capacity_ = 0;
    int currentCount_ = 0;
    int bandCount_ = 0;
    bool elementHasChanged_ = false;
    std::unordered_map<const CullableObject*, int> mapping_;
    // addedHash in insertion order, so registration order is deterministic.
    std::vector<engine::Ref<CullableObject>> added_;
    std::unordered_map<const CullableObject*, size_t> addedHash_;
    size_t pendingCount_ = 0;
};
