#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material;
class MeshRenderer;
class Transform;

// One primitive of the mannequin's look, placed in its bone's space.
struct MannequinShape {
    std::string bone;
    std::string name;
    std::string slot;
    PrimitiveType primitive = PrimitiveType::Cube;
    glm::vec3 center{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
};

// The shapes a rig of this skeleton is drawn with, one per bone plus hair on the head; the part
// renderers and the baked skinned bodies share them.
std::vector<MannequinShape> MannequinShapes(const Skeleton& skeleton);

// Draws a character's bones (child transforms of `root`, as BuildSkeleton makes them) with
// primitives: one child object per bone with a MeshFilter and MeshRenderer sized from the bone's
// radius and length, plus hair on the head. Each part takes the material of a colour slot by
// body part ("skin", "shirt", "trousers", "shoes", "hair"); the slots' colours can change at
// any time and every part of a slot follows.
class MannequinRenderer : public Component {
    GT_TYPE(MannequinRenderer, Component)
public:
    Ref<Transform> root;
    std::shared_ptr<Skeleton> skeleton;  // the mannequin when unset
    Color skinColor{0.87f, 0.72f, 0.6f, 1};
    Color shirtColor{0.2f, 0.35f, 0.7f, 1};
    Color trousersColor{0.2f, 0.2f, 0.25f, 1};
    Color shoesColor{0.1f, 0.08f, 0.06f, 1};
    Color hairColor{0.25f, 0.15f, 0.08f, 1};

    static const std::vector<std::string>& SlotNames();
    // The slot a bone is drawn with: arms below the shoulder, hands and head are skin...
    static std::string SlotOf(const std::string& bone);

    // Creates the parts (Start does it); again after Clear. False, logged, without bones.
    bool Build();
    void Clear();
    bool IsBuilt() const { return !parts_.empty(); }
    MeshRenderer* PartOf(const std::string& bone) const;
    std::vector<MeshRenderer*> Parts() const;

    // False, logged, for an unknown slot.
    bool SetSlotColor(const std::string& slot, const Color& color);
    Color GetSlotColor(const std::string& slot) const;
    std::shared_ptr<Material> SlotMaterial(const std::string& slot);

protected:
    void Start() override;
    // The parts are drawn only while the renderer is enabled (culling and rig swaps switch it).
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Part {
        std::string bone;
        std::string slot;
        Ref<MeshRenderer> renderer;
    };
    Color* SlotField(const std::string& slot);
    MeshRenderer* AddPart(Transform& bone, const std::string& name, const std::string& slot, int primitive,
                          const glm::vec3& center, const glm::quat& rotation, const glm::vec3& scale);

    std::vector<Part> parts_;
    std::vector<std::pair<std::string, std::shared_ptr<Material>>> materials_;
};

}  // namespace engine
