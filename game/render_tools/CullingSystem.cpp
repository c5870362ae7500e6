/*
 * Mirrors registered objects into a dense array of spheres for the engine's culling group and
 * passes visibility and distance band back to the objects. AddElement only queues an object;
 * Update reads the last results, pushes changes, admits the queue, closes gaps and refreshes moved
 * spheres, in that order. elements_ and boundingSpheres_ share one index, and mapping_ leads from
 * an object to it. Removing a registered object empties its slot at once, but the gap stays until
 * the next Update.
 */
#include "game/render_tools/CullingSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

GT_DEFINE_TYPE(CullingSystem, "CullingSystem") {
    t.Field("defaultCamera", &CullingSystem::defaultCamera);
    t.Field("maxSupportElement", &CullingSystem::maxSupportElement);
    t.Field("defaultDistanceBands", &CullingSystem::defaultDistanceBands);
}

void CullingSystem::Awake() {
    if (maxSupportElement < 0) {
        GT_CLOG_ERROR("maxSupportElement " << maxSupportElement << " is negative; nothing can register");
    }
    capacity_ = std::max(maxSupportElement, 0);
    elements_.assign(capacity_, {});
    boundingSpheres_.assign(capacity_, {});
    queryArray_.assign(capacity_, 0);
    group_ = std::make_unique<engine::CullingGroup>();
    // FollowMoved later writes into boundingSpheres_ without telling the group, so the group has
    // to read through this pointer. The vector is therefore sized for full capacity up front and
    // must not be resized while the group exists.
    group_->SetBoundingSpheres(boundingSpheres_.data(), capacity_);
    group_->SetBoundingSphereCount(0);
    group_->SetBoundingDistances(defaultDistanceBands);
    bandCount_ = group_->BandCount();
    if (defaultCamera) group_->SetTargetCamera(defaultCamera.Get());
}

void CullingSystem::SetCamera(engine::Camera* camera) {
    if (group_) group_->SetTargetCamera(camera);
}

void CullingSystem::SetAnchorTransform(engine::Transform* anchorTransform) {
    if (group_) group_->SetDistanceReferencePoint(anchorTransform);
}

bool CullingSystem::IsPending(const CullableObject* o) const {
    auto it = addedHash_.find(o);
    // The address alone proves nothing: an object destroyed while pending leaves its key behind,
    // and a new object may get the same address. The reference no longer resolves for the dead
    // one, so comparing it tells them apart.
    return it != addedHash_.end() && added_[it->second].Get() == o;
}

int CullingSystem::IndexOf(const CullableObject* o) const {
    auto it = mapping_.find(o);
    // Guards against a reused address in the same way as IsPending.
    if (it == mapping_.end() || elements_[it->second].internalObject.Get() != o) return -1;
    return it->second;
}

const CullingSystem::CullingElementInfo* CullingSystem::Element(int index) const {
    return index >= 0 && index < currentCount_ ? &elements_[index] : nullptr;
}

const engine::BoundingSphere* CullingSystem::Sphere(int index) const {
    return index >= 0 && index < currentCount_ ? &boundingSpheres_[index] : nullptr;
}

bool CullingSystem::AddElement(CullableObject* o) {
    // Null and already known objects count as success, so false means only that no slot was free.
    if (!o || IndexOf(o) >= 0 || IsPending(o)) return true;
    // Slots emptied by RemoveElement still count until Compact has run. With a capacity of 4,
    // three slots in use and one object pending, a further add is refused because 3 + 1 >= 4.
    GT_CFAIL_IF_V(currentCount_ + static_cast<int>(pendingCount_) >= capacity_, false,
                  "cannot register '" << o->GetGameObject().GetName() << "': all " << capacity_
                                      << " slots (maxSupportElement) are taken");
    // A stale entry (a destroyed object at the same address) is replaced.
    addedHash_.erase(o);
    mapping_.erase(o);
    addedHash_[o] = added_.size();
    added_.emplace_back(o);
    ++pendingCount_;
    return true;
}

void CullingSystem::RemoveElement(CullableObject* o) {
    if (!o) return;
    if (IsPending(o)) {
        // The entry is emptied and not erased, because addedHash_ stores positions in added_ and
        // erasing would shift the later ones. AddPending skips empty entries.
        added_[addedHash_[o]].Reset();
        addedHash_.erase(o);
        --pendingCount_;
        return;
    }
    const int index = IndexOf(o);
    if (index < 0) return;
    mapping_.erase(o);
    // The slot stays as a gap so that the indices of other elements hold until Compact closes it.
    elements_[index].internalObject.Reset();
    o->OnRemove = nullptr;
}

void CullingSystem::OnRemoveCullableObject(CullableObject* o) {
    RemoveElement(o);
}

void CullingSystem::Update() {
    if (!group_) return;
    // The group's indices refer to the order left by the last Update, so results have to be read
    // and pushed before AddPending and Compact change that order.
    ReadResults();
    PushChanges();
    AddPending();
    Compact();
    FollowMoved();
    if (elementHasChanged_) {
        group_->SetBoundingSphereCount(currentCount_);
        elementHasChanged_ = false;
    }
}

void CullingSystem::ReadResults() {
    for (int i = 0; i < currentCount_; ++i) {
        // Elements that no band query returns keep false and -1, so an object that goes out of
        // view also gets LOD -1 and a LOD change.
        elements_[i].queryVisible = false;
        elements_[i].queryLOD = -1;
    }
    for (int b = 0; b < bandCount_; ++b) {
        const int n = group_->QueryIndices(true, b, queryArray_.data(), capacity_);
        for (int k = 0; k < n; ++k) {
            const int i = queryArray_[k];
            if (i >= currentCount_) continue;
            elements_[i].queryVisible = true;
            elements_[i].queryLOD = b;
        }
    }
}

void CullingSystem::PushChanges() {
    for (int i = 0; i < currentCount_; ++i) {
        CullingElementInfo& e = elements_[i];
        CullableObject* o = e.internalObject.Get();
        if (!o) continue;
        if (e.visible != e.queryVisible) {
            e.visible = e.queryVisible;
            o->SetIsVisible(e.visible);
            o->SetHasVisibleChanged(true);
        }
        if (e.lod != e.queryLOD) {
            e.lod = e.queryLOD;
            o->SetLOD(e.lod);
            o->SetHasLODChanged(true);
        }
    }
}

void CullingSystem::AddPending() {
    if (added_.empty()) return;
    for (const auto& ref : added_) {
        CullableObject* o = ref.Get();
        if (!o) continue;
        // Guarded by AddElement; kept so that nothing is ever written past the arrays.
        if (currentCount_ >= capacity_) {
            GT_CLOG_ERROR("cannot register '" << o->GetGameObject().GetName() << "': no free slot");
            continue;
        }
        const int i = currentCount_++;
        // Starts out like an element that no query returned, so an object out of view gets no
        // change flag until it is first seen.
        elements_[i] = {engine::Ref<CullableObject>(o), false, -1, -1, false};
        o->GetSphereInfo(boundingSpheres_[i].position, boundingSpheres_[i].radius);
        // Captures a Ref and not a bare this, so a call made after the system is gone does
        // nothing.
        o->OnRemove = [self = engine::Ref<CullingSystem>(this)](CullableObject* c) {
            if (CullingSystem* s = self.Get()) s->OnRemoveCullableObject(c);
        };
        mapping_[o] = i;
    }
    added_.clear();
    addedHash_.clear();
    pendingCount_ = 0;
    elementHasChanged_ = true;
}

void CullingSystem::Compact() {
    int removed = 0;
    for (int i = 0; i < currentCount_; ++i) {
        CullingElementInfo& e = elements_[i];
        if (!e.internalObject) {
            // A destroyed object that never called OnRemove still has its mapping entry.
            auto it = mapping_.find(e.internalObject.RawUnchecked());
            // The index check spares an entry that by now belongs to a new object at the same
            // address in another slot.
            if (e.internalObject.RawUnchecked() && it != mapping_.end() && it->second == i)
                mapping_.erase(it);
            ++removed;
            continue;
        }
        // Each survivor moves down by the number of gaps before it, and its sphere and mapping
        // move along. With A, gap, B, C, B goes from 2 to 1 and C from 3 to 2, so the order is
        // kept.
        if (removed > 0) {
            const int to = i - removed;
            elements_[to] = std::move(e);
            boundingSpheres_[to] = boundingSpheres_[i];
            mapping_[elements_[to].internalObject.Get()] = to;
        }
    }
    for (int i = currentCount_ - removed; i < currentCount_; ++i) elements_[i] = {};
    currentCount_ -= removed;
    if (removed > 0) elementHasChanged_ = true;
}

void CullingSystem::FollowMoved() {
    for (int i = 0; i < currentCount_; ++i) {
        CullableObject* o = elements_[i].internalObject.Get();
        // Reading the sphere also stores the transform version, so an object that then stays still
        // is skipped on later frames.
        if (o && o->HasTransformChanged())
            o->GetSphereInfo(boundingSpheres_[i].position, boundingSpheres_[i].radius);
    }
}

void CullingSystem::OnDestroy() {
    // Objects still waiting in added_ have no handler from this system yet, so only registered
    // ones are unhooked.
    for (int i = 0; i < currentCount_; ++i)
        if (CullableObject* o = elements_[i].internalObject.Get()) o->OnRemove = nullptr;
    group_.reset();
}
