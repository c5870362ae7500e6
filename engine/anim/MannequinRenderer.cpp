/*
 * Dresses a skeleton's bones in simple primitive meshes coloured by slot. MannequinShapes turns
 * bone data into a list of shapes, and Build finds each shape's bone by name and has AddPart hang
 * a mesh object beneath it. The created renderers are kept in parts_, which enabling, disabling,
 * lookup and Clear work from. Materials are made on demand, one per slot, and shared by the slot's
 * parts. Start builds the body and OnDestroy removes it.
 */
#include "engine/anim/MannequinRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

GT_DEFINE_TYPE(MannequinRenderer, "MannequinRenderer") {
    t.Field("root", &MannequinRenderer::root)
        .Field("skeleton", &MannequinRenderer::skeleton)
        .Field("skinColor", &MannequinRenderer::skinColor)
        .Field("shirtColor", &MannequinRenderer::shirtColor)
        .Field("trousersColor", &MannequinRenderer::trousersColor)
        .Field("shoesColor", &MannequinRenderer::shoesColor)
        .Field("hairColor", &MannequinRenderer::hairColor);
}

namespace {

bool Has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

}  // namespace

// Works in two passes: first a direction for each bone, then the shapes. Centres, rotations and
// scales are in the bone's local space, and the head yields two shapes.
std::vector<MannequinShape> MannequinShapes(const Skeleton& skel) {
    std::vector<MannequinShape> out;
    auto add = [&](const std::string& bone, const std::string& name, const std::string& slot, PrimitiveType prim,
                   const glm::vec3& center, const glm::quat& rotation, const glm::vec3& scale) {
        out.push_back({bone, name, slot, prim, center, rotation, scale});
    };
    std::vector<glm::vec3> dirs(skel.bones.size(), glm::vec3(0, -1, 0));
    for (size_t i = 0; i < skel.bones.size(); ++i) {
        const BoneInfo& b = skel.bones[i];
        const int parent = skel.Find(b.parent);
        // A bone without a usable child inherits its parent's direction, so parents must come
        // before their children in skel.bones. A root with no children keeps the default, straight
        // down.
        if (parent >= 0) dirs[i] = dirs[static_cast<size_t>(parent)];
        // The first child with a real offset decides; the length test keeps normalize away from a
        // zero vector.
        for (const BoneInfo& c : skel.bones)
            if (c.parent == b.name && glm::length(c.position) > 1e-4f) {
                dirs[i] = glm::normalize(c.position);
                break;
            }
    }
    using P = PrimitiveType;
    for (size_t i = 0; i < skel.bones.size(); ++i) {
        const BoneInfo& b = skel.bones[i];
        const glm::vec3 dir = dirs[i];
        // The lower limits keep a bone with zero radius or length from giving a flat mesh.
        const float r = std::max(b.radius, 0.005f);
        const float len = std::max(b.length, 0.01f);
        float childDistance = 0;
        for (const BoneInfo& c : skel.bones)
            if (c.parent == b.name) childDistance = std::max(childDistance, glm::length(c.position));
        // Boxes and capsules are long on Y, so this rotation lays them along the bone.
        const glm::quat along = math::FromToRotation(glm::vec3(0, 1, 0), dir);
        const std::string slot = MannequinRenderer::SlotOf(b.name);
        const std::string name = b.name + " Mesh";
        // Feet ignore the bone direction and lie along local Z. For a unit cube with r = 0.05 and
        // len = 0.25, the box runs from z = -0.025 to 0.225 and its sole sits at y = -0.05, one
        // radius below the bone.
        if (Has(b.name, "Foot")) {
            add(b.name, name, slot, P::Cube,
                    glm::vec3(0, -r * 0.4f, len * 0.5f - r * 0.5f), glm::quat(1, 0, 0, 0),
                    glm::vec3(2 * r, 1.2f * r, len));
        } else if (b.name == bones::Head) {
            const glm::vec3 c = dir * (len * 0.5f);
            add(b.name, name, slot, P::Sphere, c, glm::quat(1, 0, 0, 0),
                    glm::vec3(2 * r));
            // With a sphere of unit diameter, the hair reaches 1.1 r above the head's centre and
            // 1.2 r behind it, but only 1.0 r in front, level with the head.
            add(b.name, "Hair", "hair", P::Sphere,
                    c + glm::vec3(0, r * 0.35f, -r * 0.1f), glm::quat(1, 0, 0, 0),
                    glm::vec3(2.1f * r, 1.5f * r, 2.2f * r));
        } else if (b.name == bones::Hips || b.name == bones::Spine || b.name == bones::Chest) {
            // Torso boxes span the farthest child, and the extra 0.05 makes neighbours overlap: a
            // segment of 0.2 gives a box of 0.25, 0.025 past each end.
            const float seg = std::max(len, childDistance);
            add(b.name, name, slot, P::Cube, dir * (seg * 0.5f), along,
                    glm::vec3(2 * r, seg + 0.05f, 1.4f * r));
        } else {
            // The Y scale is halved to suit a capsule mesh two units tall. With len = 0.3 and r =
            // 0.05 the scale is 0.175 and the height 0.35, so the ends pass the joints by 0.025.
            add(b.name, name, slot, P::Capsule, dir * (len * 0.5f), along,
                    glm::vec3(2 * r, (len + r) * 0.5f, 2 * r));
        }
    }
    return out;
}

const std::vector<std::string>& MannequinRenderer::SlotNames() {
    static const std::vector<std::string> names = {"skin", "shirt", "trousers", "shoes", "hair"};
    return names;
}

// Matches parts of the name, case-sensitively, and the first hit wins. Upper arms, spine, chest
// and any unknown name fall through to "shirt".
std::string MannequinRenderer::SlotOf(const std::string& bone) {
    if (Has(bone, "Foot")) return "shoes";
    if (bone == bones::Hips || Has(bone, "Leg")) return "trousers";
    if (Has(bone, "LowerArm") || Has(bone, "Hand") || Has(bone, "Head")) return "skin";
    return "shirt";
}

// Points into this component, or is null for an unknown slot. The names must match those in
// SlotNames and SlotOf.
Color* MannequinRenderer::SlotField(const std::string& slot) {
    if (slot == "skin") return &skinColor;
    if (slot == "shirt") return &shirtColor;
    if (slot == "trousers") return &trousersColor;
    if (slot == "shoes") return &shoesColor;
    if (slot == "hair") return &hairColor;
    return nullptr;
}

// Sharing one material per slot lets a single colour change reach all its parts. The colour field
// is read only on creation, so later changes must go through SetSlotColor. The materials outlive
// Clear and are reused by the next Build.
std::shared_ptr<Material> MannequinRenderer::SlotMaterial(const std::string& slot) {
    for (auto& [name, m] : materials_)
        if (name == slot) return m;
    Color* c = SlotField(slot);
    if (!c) return nullptr;
    auto m = std::make_shared<Material>(Shader::Get(ShaderKind::Lit));
    m->SetName(GetGameObject().GetName() + " " + slot);
    m->SetMainColor(*c);
    materials_.emplace_back(slot, m);
    return m;
}

bool MannequinRenderer::SetSlotColor(const std::string& slot, const Color& color) {
    Color* field = SlotField(slot);
    if (!field) {
        GT_CLOG_WARNING("no colour slot " << slot);
        return false;
    }
    *field = color;
    // Before any part exists this creates the material, so the colour is ready for Build.
    if (auto m = SlotMaterial(slot)) m->SetMainColor(color);
    return true;
}

Color MannequinRenderer::GetSlotColor(const std::string& slot) const {
    // The cast only allows reuse of SlotField; the field is read, not changed.
    Color* field = const_cast<MannequinRenderer*>(this)->SlotField(slot);
    return field ? *field : Color::White();
}

MeshRenderer* MannequinRenderer::AddPart(Transform& bone, const std::string& name, const std::string& slot,
                                         int primitive, const glm::vec3& center, const glm::quat& rotation,
                                         const glm::vec3& scale) {
    Scene* scene = bone.GetGameObject().GetScene();
    // A bone outside a scene gets no part, as the scene creates the object.
    if (!scene) return nullptr;
    GameObject* go = scene->CreateObject(name);
    go->SetLayer(bone.GetGameObject().GetLayer());
    Transform& t = go->GetTransform();
    // Parented to the bone, the part follows its animation; the values set next are relative to
    // that bone.
    t.SetParent(&bone, false);
    t.SetLocalPosition(center);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::GetPrimitive(static_cast<PrimitiveType>(primitive)));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(SlotMaterial(slot));
    parts_.push_back({bone.GetGameObject().GetName(), slot, Ref<MeshRenderer>(r)});
    return r;
}

bool MannequinRenderer::Build() {
    // A second call changes nothing; call Clear first to build again for another skeleton or root.
    if (!parts_.empty()) return true;
    const std::shared_ptr<Skeleton> skel = skeleton ? skeleton : Skeleton::Mannequin();
    Transform* top = root ? root.Get() : &GetTransform();
    // Searches below top depth-first, without testing top itself. The stack takes the last child
    // first, so among bones of equal name the one in the later sibling's subtree is found.
    auto find = [&](const std::string& name) -> Transform* {
        std::vector<Transform*> stack(top->Children().begin(), top->Children().end());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->GetGameObject().GetName() == name) return t;
            stack.insert(stack.end(), t->Children().begin(), t->Children().end());
        }
        return nullptr;
    };
    for (const MannequinShape& shape : MannequinShapes(*skel)) {
        Transform* bone = find(shape.bone);
        // Missing bones are skipped; the build fails only if no part at all could be made.
        if (!bone) continue;
        AddPart(*bone, shape.name, shape.slot, static_cast<int>(shape.primitive), shape.center, shape.rotation,
                shape.scale);
    }
    if (parts_.empty()) {
        GT_CLOG_ERROR("no bones of " << skel->GetName() << " under " << top->GetGameObject().GetName());
        return false;
    }
    // OnDisable may have run while there were no parts to hide, so new renderers are switched off
    // here.
    if (!IsEnabled())
        for (MeshRenderer* r : Parts()) r->SetEnabled(false);
    return true;
}

void MannequinRenderer::Clear() {
    for (Part& p : parts_)
        if (MeshRenderer* r = p.renderer.Get()) World::Destroy(&r->GetGameObject());
    parts_.clear();
}

MeshRenderer* MannequinRenderer::PartOf(const std::string& bone) const {
    // The head has a second part for the hair, which is left out so that the head itself is
    // returned.
    for (const Part& p : parts_)
        if (p.bone == bone && p.slot != "hair") return p.renderer.Get();
    return nullptr;
}

// Leaves out renderers destroyed elsewhere, so the list can be shorter than parts_ and holds no
// null.
std::vector<MeshRenderer*> MannequinRenderer::Parts() const {
    std::vector<MeshRenderer*> out;
    for (const Part& p : parts_)
        if (MeshRenderer* r = p.renderer.Get()) out.push_back(r);
    return out;
}

void MannequinRenderer::Start() {
    Build();
}

void MannequinRenderer::OnEnable() {
    // Before Build the list is empty and this does nothing.
    for (MeshRenderer* r : Parts()) r->SetEnabled(true);
}

void MannequinRenderer::OnDisable() {
    for (MeshRenderer* r : Parts()) r->SetEnabled(false);
}

void MannequinRenderer::OnDestroy() {
    Clear();
}

}  // namespace engine
