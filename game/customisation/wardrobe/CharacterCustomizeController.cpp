/*
 * Dresses a model part by part from a catalogue and keeps the chosen outfit in a stored
 * preference. Awake copies the outfit set on the component, Start loads the stored one and dresses
 * every slot, and UpdateProfile later changes one slot and writes the outfit back. Both paths go
 * through Dress, which touches a part only after the catalogue entry and the renderer have been
 * found. Profile is the current outfit, and IsCurrentlyEquip answers from it, not from the
 * renderers.
 */
#include "game/customisation/wardrobe/CharacterCustomizeController.h"

#include "engine/core/Log.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/customisation/PartMesh.h"
#include "game/framework/profile/SavedRecord.h"

GT_DEFINE_TYPE(Customization, "Customization") {
    t.Field("Type", &Customization::Type).Field("Renderer", &Customization::Renderer);
}

GT_DEFINE_TYPE(CustomizationSlot, "CustomizationSlot") {
    t.Field("Type", &CustomizationSlot::Type)
        .Field("Id", &CustomizationSlot::Id)
        .Field("AdditionalId", &CustomizationSlot::AdditionalId);
}

GT_DEFINE_TYPE(CustomizationProfile, "CustomizationProfile") {
    t.Field("Shirt", &CustomizationProfile::Shirt)
        .Field("Pant", &CustomizationProfile::Pant)
        .Field("Shoes", &CustomizationProfile::Shoes);
}

// default_ is not registered, because Awake derives it from Profile.
GT_DEFINE_TYPE(CharacterCustomizeController, "CharacterCustomizeController") {
    t.Field("Params", &CharacterCustomizeController::Params)
        .Field("Library", &CharacterCustomizeController::Library)
        .Field("Profile", &CharacterCustomizeController::Profile);
}

void CharacterCustomizeController::Awake() {
    // Must run before the first load, which overwrites Profile and needs this copy to fall back
    // on.
    default_ = Profile;
}

void CharacterCustomizeController::Start() {
    LoadCurrentProfile();
}

// The first matching entry wins. The pointer leads into Params, so it does not survive a change to
// that list.
Customization* CharacterCustomizeController::GetCustomization(CustomizationType type) {
    for (Customization& c : Params)
        if (c.Type == type) return &c;
    return nullptr;
}

// Compares the three main ids only; a sleeve held in Shirt.AdditionalId does not count as
// equipped.
bool CharacterCustomizeController::IsCurrentlyEquip(const std::string& variantId) const {
    return variantId == Profile.Shirt.Id || variantId == Profile.Pant.Id || variantId == Profile.Shoes.Id;
}

bool CharacterCustomizeController::Dress(CustomizationType type, const std::string& variantId) {
    GT_CFAIL_IF_V(!Library, false, "no catalogue to dress '" << variantId << "' from");
    std::shared_ptr<engine::Material> material;
    const CustomizationData* entry = Library->GetDataByIdVariant(variantId, &material);
    GT_CFAIL_IF_V(!entry, false, "the catalogue has no variant '" << variantId << "'");
    Customization* part = GetCustomization(type);
    GT_CFAIL_IF_V(!part || !part->Renderer, false,
                  "no part of type " << static_cast<int>(type) << " for '" << variantId << "'");
    // Every check comes before this point, so a refused variant leaves the part's old mesh and
    // material in place. An entry with no mesh address sets a null mesh.
    SetPartMesh(*part->Renderer, entry->MeshData.empty() ? nullptr : engine::Mesh::Load(entry->MeshData));
    part->Renderer->SetSharedMaterial(std::move(material));
    return true;
}

void CharacterCustomizeController::LoadCurrentProfile() {
    // Starts again from the default, so nothing from an earlier outfit remains if the read
    // supplies no values.
    Profile = default_;
    std::string error, keptAs;
    switch (SavedRecord::Read(kPrefKey, Profile, &error, &keptAs)) {
    case SavedRecord::ReadResult::Unreadable:
        GT_CLOG_ERROR("the stored wardrobe outfit does not read (" << error << "), kept under \"" << keptAs
                                                                   << "\"; wearing the default outfit");
        // Puts the whole default back, whatever the failed read did to Profile.
        Profile = default_;
        break;
    default:
        break;
    }
    // A slot the catalogue cannot dress is skipped (Dress logs it); the others still dress.
    Dress(CustomizationType::SHIRT, Profile.Shirt.Id);
    if (!Profile.Shirt.AdditionalId.empty()) Dress(CustomizationType::SHIRT_SLEEVE, Profile.Shirt.AdditionalId);
    Dress(CustomizationType::PANTS, Profile.Pant.Id);
    Dress(CustomizationType::SHOES, Profile.Shoes.Id);
}

void CharacterCustomizeController::UpdateProfile(CustomizationType type, const std::string& variantId,
                                                 const std::string& additionalId) {
    switch (type) {
    case CustomizationType::SHOES:
        if (!Dress(type, variantId)) return;
        Profile.Shoes.Id = variantId;
        break;
    case CustomizationType::PANTS:
        // Returning here skips the write at the end too, so a failed change alters neither Profile
        // nor the stored outfit.
        if (!Dress(type, variantId)) return;
        Profile.Pant.Id = variantId;
        break;
    case CustomizationType::SHIRT:
        if (!Dress(type, variantId)) return;
        // The sleeve is optional, and its result does not stop the shirt from being saved.
        if (!additionalId.empty()) Dress(CustomizationType::SHIRT_SLEEVE, additionalId);
        Profile.Shirt.Id = variantId;
        Profile.Shirt.AdditionalId = additionalId;
        break;
    default:  // the outfit has no slot for it: the text is written unchanged
        break;
    }
    // Writes all three slots under the key that LoadCurrentProfile reads, not just the changed
    // one.
    SavedRecord::Write(kPrefKey, engine::ToJson(Profile));
}
