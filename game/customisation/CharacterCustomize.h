#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/framework/items/ItemData.h"
#include "game/characters/ICharacterCustomize.h"

// Dresses one character model in the shop's clothes and hair, from the saved profile or one item
// at a time (shop previews).
class CharacterCustomize : public engine::Component, public ICharacterCustomize {
    GT_TYPE(CharacterCustomize, engine::Component)
public:
    class IPartCharacter {
    public:
        virtual ~IPartCharacter() = default;
        virtual const std::shared_ptr<TypeData>& TypePart() const = 0;
        virtual void LoadCustomization(std::shared_ptr<engine::Mesh> mesh,
                                       std::shared_ptr<engine::Material> material,
                                       const engine::Color& color) = 0;
        virtual void LoadColor(const glm::vec3& value) = 0;
    };

    struct PartsCharacter : IPartCharacter {
        GT_RECORD(PartsCharacter)
    public:
        engine::Ref<engine::Renderer> renderer;  // a mesh or skinned mesh renderer
        std::shared_ptr<TypeData> typePart;
        std::vector<engine::Ref<engine::GameObject>> partActives;
        std::vector<engine::Ref<engine::GameObject>> partUnActives;

        const std::shared_ptr<TypeData>& TypePart() const override { return typePart; }
        void LoadCustomization(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                               const engine::Color& color) override;
        void LoadColor(const glm::vec3&) override {}
    };

    struct HairCharacter : IPartCharacter {
        GT_RECORD(HairCharacter)
    public:
        engine::Ref<engine::Renderer> renderer;  // a mesh or skinned mesh renderer
        std::shared_ptr<TypeData> typePart;

        const std::shared_ptr<TypeData>& TypePart() const override { return typePart; }
        void LoadCustomization(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                               const engine::Color& color) override;
        void LoadColor(const glm::vec3& value) override;
    };

    std::shared_ptr<GroupData> GroupCustomize;
    // Clothes entries, then hair entries; looked up in that order.
    std::vector<PartsCharacter> partsCharacters;
    std::vector<HairCharacter> hairCharacters;

    void LoadCurrentProfile() override;
    IPartCharacter* GetCustomization(const std::string& typeId);
    void UpdateGraphic(const std::string& itemId);
    void UpdateColor(const std::string& itemId, const std::string& colorId);

protected:
    void Start() override;
};

namespace CharacterHairCustomizeHelper {
// Hue shift, saturation and brightness in the renderer's property block; the shared material
// stays as it is.
void CustomizeHair(engine::Renderer& renderer, float hue, float saturation, float lightness);
}
