/*
 * Turns item ids into meshes and materials from the shop library and hands them to the part entry
 * whose type id matches the item's. LoadCurrentProfile, run from Start, sends the worn clothes and
 * then the hair through UpdateGraphic, which ends a hair item with a call to UpdateColor. Clothes
 * and hair share the IPartCharacter interface but treat a missing mesh and a colour differently.
 * Both ShopItemManager and ProgressManager must exist before Start, or the model is not dressed
 * from the profile.
 */
#include "game/customisation/CharacterCustomize.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "game/customisation/PartMesh.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(CharacterCustomize::PartsCharacter, "PartsCharacter") {
    t.Field("renderer", &CharacterCustomize::PartsCharacter::renderer)
        .Field("typePart", &CharacterCustomize::PartsCharacter::typePart)
        .Field("partActives", &CharacterCustomize::PartsCharacter::partActives)
        .Field("partUnActives", &CharacterCustomize::PartsCharacter::partUnActives);
}

GT_DEFINE_TYPE(CharacterCustomize::HairCharacter, "HairCharacter") {
    t.Field("renderer", &CharacterCustomize::HairCharacter::renderer)
        .Field("typePart", &CharacterCustomize::HairCharacter::typePart);
}

GT_DEFINE_TYPE(CharacterCustomize, "CharacterCustomize") {
    t.Field("GroupCustomize", &CharacterCustomize::GroupCustomize)
        .Field("partsCharacters", &CharacterCustomize::partsCharacters)
        .Field("hairCharacters", &CharacterCustomize::hairCharacters);
}

void CharacterCustomize::PartsCharacter::LoadCustomization(std::shared_ptr<engine::Mesh> mesh,
                                                           std::shared_ptr<engine::Material> material,
                                                           const engine::Color&) {
    // An item without a mesh leaves the entry untouched, including the objects it switches on and
    // off.
    if (!mesh) return;
    if (engine::Renderer* r = renderer.Get()) {
        SetPartMesh(*r, std::move(mesh));
        // The colour is not written into the shared material: every model wearing the item
        // would take it.
        r->SetSharedMaterial(std::move(material));
    }
    for (auto& go : partActives)
        if (go) go->SetActive(true);
    // Runs after the activation loop, so an object listed in both ends up off.
    for (auto& go : partUnActives)
        if (go) go->SetActive(false);
}

void CharacterCustomize::HairCharacter::LoadCustomization(std::shared_ptr<engine::Mesh> mesh,
                                                          std::shared_ptr<engine::Material> material,
                                                          const engine::Color&) {
    engine::Renderer* r = renderer.Get();
    if (!r) return;
    // Unlike for clothes, a null mesh does not end the call: mesh and material are passed on as
    // they are.
    SetPartMesh(*r, std::move(mesh));
    r->SetSharedMaterial(std::move(material));
}

void CharacterCustomize::HairCharacter::LoadColor(const glm::vec3& value) {
    // The vector's x, y and z are used as hue shift, saturation and brightness, not as red, green
    // and blue.
    if (engine::Renderer* r = renderer.Get()) CharacterHairCustomizeHelper::CustomizeHair(*r, value.x, value.y, value.z);
}

void CharacterHairCustomizeHelper::CustomizeHair(engine::Renderer& renderer, float hue, float saturation,
                                                 float lightness) {
    engine::MaterialPropertyBlock block;
    // The block is read back first so that other properties already set on this renderer survive
    // the write.
    renderer.GetPropertyBlock(block);
    block.SetFloat("_HueShift", hue);
    block.SetFloat("_Saturation", saturation);
    block.SetFloat("_Brightness", lightness);
    renderer.SetPropertyBlock(block);
}

void CharacterCustomize::Start() {
    LoadCurrentProfile();
}

void CharacterCustomize::LoadCurrentProfile() {
    ProgressManager* progress = ProgressManager::Instance();
    ShopItemManager* shop = ShopItemManager::Instance();
    GT_CFAIL_IF(!progress || !shop || !GroupCustomize, "no profile, shop library or group to dress from");
    PlayerProfile& profile = progress->CurrentProfile();
    std::vector<std::string> ids;
    for (const auto& type : shop->GetTypesByGroup(GroupCustomize->ID)) {
        if (!type) continue;
        if (PlayerCustomize* worn = profile.GetPlayerCustomize(type->Id))
            ids.push_back(worn->Id);
        else  // the other types still dress the model
            GT_CLOG_WARNING("the profile wears nothing of type '" << type->Id << "'");
    }
    // Hair has its own slot in the profile, so it is added apart from the worn types and applied
    // last.
    ids.push_back(profile.hairCustomize.Id);
    // An empty id means nothing is worn there; UpdateGraphic would report it as not being a
    // clothes item.
    for (const std::string& id : ids)
        if (!id.empty()) UpdateGraphic(id);
}

// The first entry with the type wins, and null means the model has no place for it. The pointer
// refers into the vectors, so it must not be kept across a change to them.
CharacterCustomize::IPartCharacter* CharacterCustomize::GetCustomization(const std::string& typeId) {
    for (auto& part : partsCharacters)
        if (part.typePart && part.typePart->Id == typeId) return &part;
    for (auto& hair : hairCharacters)
        if (hair.typePart && hair.typePart->Id == typeId) return &hair;
    return nullptr;
}

void CharacterCustomize::UpdateGraphic(const std::string& itemId) {
    ShopItemManager* shop = ShopItemManager::Instance();
    GT_CFAIL_IF(!shop, "no shop library to dress '" << itemId << "' from");
    auto* item = dynamic_cast<ClothesItemData*>(shop->GetItem(itemId));
    GT_CFAIL_IF(!item, "'" << itemId << "' is not a clothes item");
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    // Without a mesh reference the material is not loaded either, and both reach the entry as
    // null.
    if (!item->AssetRef.empty()) {
        mesh = engine::Mesh::Load(item->AssetRef);
        if (!item->material.empty()) material = engine::LoadAsset<engine::Material>(item->material);
    }
    IPartCharacter* entry = GetCustomization(item->TypeId());
    GT_CFAIL_IF(!entry, "no part for type '" << item->TypeId() << "'");
    // Both kinds of entry ignore this colour; hair gets its tint through UpdateColor below.
    entry->LoadCustomization(mesh, material, engine::Color(0, 0, 0, 0));
    if (auto* hair = dynamic_cast<HairItemData*>(item)) {
        ProgressManager* progress = ProgressManager::Instance();
        std::string colorId;
        // Hair the profile wears takes its saved colour. Other hair, such as one being previewed,
        // takes the first colour it lists.
        if (progress && progress->CurrentProfile().hairCustomize.Id == hair->ItemId)
            colorId = progress->CurrentProfile().hairCustomize.idColorHair;
        else if (!hair->hairsColor.empty())
            colorId = hair->hairsColor.front().Id;
        UpdateColor(hair->ItemId, colorId);
    }
}

// Can be called alone to recolour hair without reloading its mesh. It tints the entry for the
// hair's type and does not check which mesh that entry shows, so UpdateGraphic has to come first
// when the item changes. If a clothes entry has the same type it is found first, and its LoadColor
// does nothing.
void CharacterCustomize::UpdateColor(const std::string& itemId, const std::string& colorId) {
    ShopItemManager* shop = ShopItemManager::Instance();
    GT_CFAIL_IF(!shop, "no shop library for hair '" << itemId << "'");
    auto* hair = dynamic_cast<HairItemData*>(shop->GetItem(itemId));
    GT_CFAIL_IF(!hair, "'" << itemId << "' is not a hair item");
    const HairColor* color = hair->GetColorByIdHairColor(colorId);
    GT_CFAIL_IF(!color, "hair '" << itemId << "' has no colour '" << colorId << "'");
    IPartCharacter* entry = GetCustomization(hair->TypeId());
    GT_CFAIL_IF(!entry, "no part for type '" << hair->TypeId() << "'");
    entry->LoadColor(color->ColorValue);
}
