/*
 * Stores each pose relative to its parent and derives world values on demand. Setters write the
 * local fields and end in MarkDirty(), which flags the whole subtree; world readers go through
 * LocalToWorld() or GetRotation(), which refresh stale ancestors first. World-space setters
 * convert their input into the parent's space before storing it. SetParent() ties this to the
 * scene by keeping child lists, root lists and object ownership in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

// Each field is read into a temporary and applied through its setter, so loaded rotations are
// normalized and caches are invalidated. A failed read returns before the setter and leaves the
// transform as it was.
GT_DEFINE_TYPE(Transform, "Transform") {
    t.Custom(
        "localPosition",
        [](Transform& tr, const Value& v, ReadContext& ctx) {
            glm::vec3 p{0};
            if (!FieldCodec<glm::vec3>::Read(v, p, ctx)) return false;
            tr.SetLocalPosition(p);
            return true;
        },
        [](const Transform& tr, WriteContext& ctx) { return FieldCodec<glm::vec3>::Write(tr.GetLocalPosition(), ctx); });
    t.Custom(
        "localRotation",
        [](Transform& tr, const Value& v, ReadContext& ctx) {
            glm::quat q{1, 0, 0, 0};
            if (!FieldCodec<glm::quat>::Read(v, q, ctx)) return false;
            tr.SetLocalRotation(q);
            return true;
        },
        [](const Transform& tr, WriteContext& ctx) { return FieldCodec<glm::quat>::Write(tr.GetLocalRotation(), ctx); });
    t.Custom(
        "localScale",
        [](Transform& tr, const Value& v, ReadContext& ctx) {
            glm::vec3 s{1};
            if (!FieldCodec<glm::vec3>::Read(v, s, ctx)) return false;
            tr.SetLocalScale(s);
            return true;
        },
        [](const Transform& tr, WriteContext& ctx) { return FieldCodec<glm::vec3>::Write(tr.GetLocalScale(), ctx); });
}

namespace {
uint64_t g_watchedChanges = 0;
}

uint64_t Transform::WatchedChanges() { return g_watchedChanges; }

// Does not stop at a child that is already dirty: every change must still raise the version and
// the watched counter throughout the subtree, or consumers would miss it. The cost therefore grows
// with the number of descendants.
void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    hasChanged_ = true;
    if (watched_) ++g_watchedChanges;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::Recompute() const {
    // Applies scale first, then rotation, then translation. With scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) lands at (7,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    if (parent_) {
        world_ = parent_->LocalToWorld() * local;
        // Rotation is cached apart from the matrix, where scale is mixed in. Normalizing keeps
        // rounding errors from building up down a deep hierarchy.
        worldRotation_ = glm::normalize(parent_->GetRotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

// The reference points at the cache, so its contents change when a later read recomputes; copy the
// matrix to keep an old pose.
const glm::mat4& Transform::LocalToWorld() const {
    if (dirty_) Recompute();
    return world_;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Transform::GetLocalEulerAngles() const { return math::ToEulerDegrees(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(math::FromEulerDegrees(d)); }

glm::vec3 Transform::GetPosition() const { return glm::vec3(LocalToWorld()[3]); }

// Under an unrotated parent at (10,0,0) with scale 2, the world position (14,0,0) is stored as
// local (2,0,0).
void Transform::SetPosition(const glm::vec3& p) {
    if (parent_)
        localPosition_ = glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1));
    else
        localPosition_ = p;
    MarkDirty();
}

glm::quat Transform::GetRotation() const {
    if (dirty_) Recompute();
    return worldRotation_;
}

// World rotation is parent * local, so the parent's inverse goes on the left to isolate the local
// part.
void Transform::SetRotation(const glm::quat& q) {
    if (parent_)
        localRotation_ = glm::normalize(glm::inverse(parent_->GetRotation()) * q);
    else
        localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetRotation(q);
    SetPosition(p);
}

glm::vec3 Transform::GetEulerAngles() const { return math::ToEulerDegrees(GetRotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(math::FromEulerDegrees(d)); }

// Multiplies scales axis by axis and ignores rotation between levels. A child turned 90 degrees
// about z under a parent scaled (2,1,1) still reports (2,1,1), although its own y axis is the
// stretched one.
glm::vec3 Transform::GetLossyScale() const { return parent_ ? parent_->GetLossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return GetRotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
void Transform::SetForward(const glm::vec3& f) { SetRotation(math::LookRotation(f, glm::vec3(0, 1, 0))); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1)); }
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return GetRotation() * d; }
// A w of 0 drops the translation, where points use 1 to include it.
glm::vec3 Transform::TransformVector(const glm::vec3& v) const { return glm::vec3(LocalToWorld() * glm::vec4(v, 0)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(GetRotation()) * d; }
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(WorldToLocal() * glm::vec4(v, 0));
}

// A local delta is turned by the rotation but not scaled, so its length is in world units even
// under a scaled parent.
void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    SetPosition(GetPosition() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat r = math::FromEulerDegrees(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own
    // axes.
    if (worldSpace)
        SetRotation(r * GetRotation());
    else
        SetLocalRotation(localRotation_ * r);
}

// Swings the offset from the pivot and turns the object by the same rotation. At (2,0,0), 180
// degrees about y around (1,0,0) turns the offset (1,0,0) into (-1,0,0) and ends at the origin.
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = math::AngleAxis(degrees, axis);
    glm::vec3 pos = point + q * (GetPosition() - point);
    SetRotation(q * GetRotation());
    SetPosition(pos);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - GetPosition();
    // Within about 1e-6 units of the target there is no usable direction, so the current rotation
    // stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf() also matches the transform itself, so self-parenting is refused too. A cycle
    // would make the recursive and upward walks here run forever.
    if (parent && parent->IsChildOf(this)) {
        GT_LOG_ERROR("cannot parent '" << GetName() << "' under its own descendant '" << parent->GetName() << "'");
        return;
    }
    // Must be read before relinking, because these values are derived through the current parent_.
    const glm::vec3 worldPos = GetPosition();
    const glm::quat worldRot = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();

    GameObject& go = GetGameObject();
    Scene* oldScene = go.GetScene();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (oldScene) {
        std::erase(oldScene->roots_, &go);
    }
    parent_ = parent;
    // A transform detached to null stays in its present scene as a root; otherwise it follows the
    // new parent's scene.
    Scene* newScene = parent ? parent->GetGameObject().GetScene() : oldScene;
    if (parent) {
        parent->children_.push_back(this);
    } else if (newScene) {
        newScene->roots_.push_back(&go);
    }
    if (newScene != oldScene && oldScene && newScene) {
        // Move the subtree's ownership to the new scene.
        std::vector<GameObject*> subtree;
        // The scene's object list is flat, so moving one root does not carry its descendants
        // along. The subtree is gathered first, then each object is handed over singly.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            subtree.push_back(&t->GetGameObject());
            for (Transform* c : t->children_) stack.push_back(c);
        }
        for (GameObject* g : subtree) newScene->Adopt(oldScene->Release(g));
    }

    if (worldPositionStays) {
        if (parent) {
            // Writes the fields directly so that the single MarkDirty() below covers the whole
            // change.
            localRotation_ = glm::normalize(glm::inverse(parent->GetRotation()) * worldRot);
            glm::vec3 ps = parent->GetLossyScale();
            // A world scale of 6 under a parent scale of 2 gives 3. On an axis where the parent is
            // almost flat, the world scale is kept instead of dividing by nearly zero.
            auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-8f ? a : a / b; };
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
            localPosition_ = glm::vec3(parent->WorldToLocal() * glm::vec4(worldPos, 1));
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when local values are kept, since a new parent changes the world pose.
    MarkDirty();
    go.RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    // Roots have no parent list, so the scene's root list supplies their order; without a scene
    // the index is 0.
    Scene* s = GetGameObject().GetScene();
    if (!s) return 0;
    auto it = std::find(s->roots_.begin(), s->roots_.end(), &GetGameObject());
    return static_cast<int>(it - s->roots_.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The index counts positions after removal: moving A to 2 in [A,B,C,D] gives [B,C,A,D].
        // Negative values go first and oversized ones last.
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else if (Scene* s = GetGameObject().GetScene()) {
        move(s->roots_, &GetGameObject());
    }
}

// Relies on the clamp in SetSiblingIndex() to turn the huge index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the first child matching each name and never backtracks, so with two children named "a",
// "a/b" searches only the first. An empty path returns this transform, and a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->GetGameObject().GetName() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Null is never matched, so passing it returns false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // Iterates over a copy because SetParent() erases each child from children_. The children keep
    // their world pose and their relative order.
    std::vector<Transform*> kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
