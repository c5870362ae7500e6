/*
 * Poses a mesh by a hierarchy of transforms and hands it over as one draw item. The mesh is loaded
 * from an address on demand or set from code; EnsureBound matches its bone names to transforms,
 * and ComputeSkinMatrices turns their current places into one matrix per bone. CollectDraws,
 * SkinnedVertices and Bones all go through that binding, which is redone when the mesh changes or
 * a bone is destroyed. GetWorldBounds is const and can only read a binding made earlier.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

GT_DEFINE_TYPE(SkinnedMeshRenderer, "SkinnedMeshRenderer") {
    t.Field("mesh", &SkinnedMeshRenderer::mesh)
        .Field("rootBone", &SkinnedMeshRenderer::rootBone)
        .Field("palette", &SkinnedMeshRenderer::palette);
}

namespace {
// Bounds of a posed body: its bones' places padded by about a limb's thickness.
constexpr float kBoundsPad = 0.35f;

// Breadth-first and starting with the root itself, so of several transforms with the same name the
// one nearest the root wins.
Transform* FindUnder(Transform& root, const std::string& name) {
    std::deque<Transform*> open{&root};
    while (!open.empty()) {
        Transform* t = open.front();
        open.pop_front();
        if (t->GetGameObject().GetName() == name) return t;
        for (Transform* c : t->Children()) open.push_back(c);
    }
    return nullptr;
}
}  // namespace

void SkinnedMeshRenderer::Awake() {
    if (!palette.empty()) SetPalette(palette);
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::GetSharedMesh() const {
    if (!mesh.empty() && mesh != loadedAddress_) {
        // Recorded before the load, so an address that yields no mesh is not tried again on each
        // call.
        loadedAddress_ = mesh;
        mesh_ = Mesh::Load(mesh);
    }
    return mesh_;
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    // Without this, GetSharedMesh would load the old address over the mesh given here.
    mesh.clear();
    loadedAddress_.clear();
    boundMesh_ = nullptr;
}

bool SkinnedMeshRenderer::SetPalette(const std::string& address) {
    // Compared with appliedPalette_, not `palette`: when Awake calls, `palette` already holds the
    // address but nothing has been applied yet.
    if (address == appliedPalette_) return true;
    std::shared_ptr<Texture2D> tex = Texture2D::Load(address);
    // The texture loader has said why, once per address; the look keeps its old colours.
    if (!tex || tex->IsPlaceholder() || tex->Width() == 0) return false;
    MaterialPropertyBlock block;
    // Starts from the block already set, so its other properties survive the change of texture.
    GetPropertyBlock(block);
    block.SetTexture(ShaderIds::MainTex, tex);
    SetPropertyBlock(block);
    palette = address;
    appliedPalette_ = address;
    return true;
}

Transform* SkinnedMeshRenderer::Root() const {
    if (Transform* r = rootBone.Get()) return r;
    Transform* parent = GetTransform().GetParent();
    return parent ? parent : &GetTransform();
}

// Needed after bones are renamed, moved or added: EnsureBound by itself notices only another mesh
// or a destroyed bone.
void SkinnedMeshRenderer::Rebind() {
    boundMesh_ = nullptr;
    EnsureBound();
}

void SkinnedMeshRenderer::EnsureBound() {
    const std::shared_ptr<Mesh> m = GetSharedMesh();
    // A dead bone (its object destroyed) means the rig changed under us.
    bool stale = boundMesh_ != m.get();
    for (size_t i = 0; !stale && i < boneRefs_.size(); ++i) stale = !boneRefs_[i];
    if (!stale) return;
    boundMesh_ = m.get();
    // These three lists run parallel, indexed by mesh bone, so they are cleared and filled
    // together.
    boneTransforms_.clear();
    boneRefs_.clear();
    inverseBinds_.clear();
    if (!m) return;
    Transform* root = Root();
    const auto& names = m->BoneNames();
    GT_FAIL_IF(static_cast<int>(names.size()) > kMaxBones,
               "mesh " << m->name << " has " << names.size() << " bones; only " << kMaxBones << " are drawn");
    std::vector<std::string> missing;
    for (size_t i = 0; i < names.size(); ++i) {
        Transform* bone = FindUnder(*root, names[i]);
        // Root-bound vertices keep their rest place: the mesh is modelled in the root's space.
        inverseBinds_.push_back(bone ? glm::inverse(m->BindPoses()[i]) : glm::mat4(1));
        if (!bone) {
            missing.push_back(names[i]);
            bone = root;
        }
        boneTransforms_.push_back(bone);
        boneRefs_.emplace_back(bone);
    }
    if (!missing.empty()) {
        std::string list;
        for (const auto& n : missing) list += (list.empty() ? "" : ", ") + n;
        GT_CLOG_WARNING("the rig under " << root->GetGameObject().GetName() << " has no bone " << list
                                         << "; those vertices follow the root");
    }
}

const std::vector<Transform*>& SkinnedMeshRenderer::Bones() {
    EnsureBound();
    return boneTransforms_;
}

// Each matrix takes a rest vertex into its bone's space, out to the world by the bone's current
// place, then into this renderer's space. With the renderer at the origin, a bone resting at
// height 1 and now at 3 carries a vertex from 1.2 to 0.2 to 3.2.
const std::vector<glm::mat4>& SkinnedMeshRenderer::ComputeSkinMatrices() {
    EnsureBound();
    const glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorld());
    skin_.resize(boneTransforms_.size());
    for (size_t i = 0; i < boneTransforms_.size(); ++i)
        skin_[i] = toLocal * boneTransforms_[i]->LocalToWorld() * inverseBinds_[i];
    return skin_;
}

std::vector<glm::vec3> SkinnedMeshRenderer::SkinnedVertices() {
    std::vector<glm::vec3> out;
    const std::shared_ptr<Mesh> m = GetSharedMesh();
    if (!m) return out;
    const auto& skin = ComputeSkinMatrices();
    const auto& verts = m->Vertices();
    const auto& idx = m->BoneIndices();
    out.reserve(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        // A vertex without a bone index follows bone 0; one whose index has no matrix keeps its
        // rest place.
        const size_t b = i < idx.size() ? idx[i] : 0;
        out.push_back(b < skin.size() ? glm::vec3(skin[b] * glm::vec4(verts[i], 1)) : verts[i]);
    }
    return out;
}

bool SkinnedMeshRenderer::GetWorldBounds(Bounds& out) const {
    const std::shared_ptr<Mesh> m = GetSharedMesh();
    if (!m) return false;
    // Not bound yet, bound to another mesh, or without bones: the rest bounds stand in.
    if (boneRefs_.empty() || boundMesh_ != m.get()) {
        out = m->GetBounds().Transformed(GetTransform().LocalToWorld());
        return true;
    }
    // Follows the posed bones, so a body thrown away from its root is not culled.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const auto& ref : boneRefs_)
        if (const Transform* t = ref.Get()) {
            const glm::vec3 p = t->GetPosition();
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    // Still inverted means no bone was alive to widen the box. Otherwise bones between heights 0
    // and 1.7 give -0.35 to 2.05.
    if (lo.x > hi.x) return false;
    out.SetMinMax(lo - glm::vec3(kBoundsPad), hi + glm::vec3(kBoundsPad));
    return true;
}

void SkinnedMeshRenderer::CollectDraws(const Camera&, std::vector<RenderItem>& out) {
    const std::shared_ptr<Mesh> m = GetSharedMesh();
    if (!m || m->SubMeshCount() == 0) return;
    const auto& skin = ComputeSkinMatrices();
    RenderItem item;
    item.mesh = m.get();
    item.subMesh = 0;
    item.material = MaterialForSlot(0);
    item.block = PropertyBlock();
    item.model = GetTransform().LocalToWorld();
    item.renderer = this;
    // A mesh without bones draws rigid.
    if (!skin.empty()) {
        // Points into skin_, so the item holds good only until the matrices are next computed or
        // this renderer goes away.
        item.bones = skin.data();
        item.boneCount = static_cast<int>(std::min<size_t>(skin.size(), kMaxBones));
    }
    out.push_back(item);
}

}  // namespace engine
