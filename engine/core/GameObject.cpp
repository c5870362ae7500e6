/*
 * Builds and tears down scene objects and spreads activation changes down the transform tree.
 * Components enter through Attach, either from the header's AddComponent or from
 * AddComponentByType, whose type factory ends in AdoptNewComponent. SetActive changes the object's
 * own flag, then RefreshActiveInHierarchy recomputes the inherited one and goes deeper only where
 * it flipped.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {
uint64_t g_layerChanges = 0;
}

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene) {
    name_ = std::move(name);
    // Stored directly, not through Attach, so RefreshActive is not run on it. It must stay in slot
    // 0, which the loops starting at 1 skip.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->awoken_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
    activeInHierarchy_ = activeSelf_;
}

GameObject::~GameObject() {
    // Components go first (they may still look at their object), the transform last.
    for (size_t i = components_.size(); i-- > 1;) components_[i].reset();
    // Only slot 0 is still filled: with three components the loop reset 2, then 1.
    components_.clear();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    raw->RefreshActive();
}

void GameObject::SetLayer(int layer) {
    if (layer != layer_) ++g_layerChanges;
    layer_ = layer;
}

uint64_t GameObject::LayerChanges() { return g_layerChanges; }

Component* AdoptNewComponent(GameObject& go, Component* fresh) {
    go.Attach(std::unique_ptr<Component>(fresh));
    return fresh;
}

Component* GameObject::AddComponentByType(const TypeInfo& type) {
    if (type.Kind() != TypeKind::Component || !type.addComponent) {
        GT_LOG_ERROR("cannot add component of type '" << type.Name() << "' to '" << name_ << "'");
        return nullptr;
    }
    return type.addComponent(*this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->GetParent();
    // Reads the parent's cached flag, so a parent must be updated before its children.
    const bool now = activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components or reparent children.
    for (size_t i = 1; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!now) c->StopAllRoutines();
        c->RefreshActive();
    }
    // A copy, because callbacks may change the child list; children moved elsewhere meanwhile are
    // skipped.
    std::vector<Transform*> children = transform_->Children();
    for (Transform* child : children) {
        if (child->GetParent() == transform_) child->GetGameObject().RefreshActiveInHierarchy();
    }
}

GameObject& Root(GameObject& go) {
    Transform* t = &go.GetTransform();
    while (t->GetParent()) t = t->GetParent();
    return t->GetGameObject();
}

}  // namespace engine
