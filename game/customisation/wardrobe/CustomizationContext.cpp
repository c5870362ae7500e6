/*
 * Runs a wardrobe visit by linking the screen, the catalogue and the dressed model. Start
 * subscribes to the screen's events; OnEnter opens the screen, swaps the HUD for the wardrobe
 * camera and suspends the player, and OnCloseCallback reverses that swap. In between, a category
 * event becomes a list of variants for the screen, and an item event becomes a profile update on
 * the model. The screen and the model do not call each other: what is worn passes between them
 * through this class.
 */
#include "game/customisation/wardrobe/CustomizationContext.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/characters/PlayerCharacterController.h"
#include "game/customisation/wardrobe/CharacterCustomizeController.h"
#include "game/customisation/wardrobe/CustomizationUIManager.h"
#include "game/ui/UIGamePlayManager.h"

// open_ is runtime state and is not registered.
GT_DEFINE_TYPE(CustomizationContext, "CustomizationContext") {
    t.Field("CustomizationLibrary", &CustomizationContext::CustomizationLibrary)
        .Field("UIManager", &CustomizationContext::UIManager)
        .Field("targetCustomization", &CustomizationContext::targetCustomization)
        .Field("HUDCanvas", &CustomizationContext::HUDCanvas)
        .Field("CharacterCanvas", &CustomizationContext::CharacterCanvas)
        .Field("CustomizationCamera", &CustomizationContext::CustomizationCamera)
        .Field("CustomizationSpot", &CustomizationContext::CustomizationSpot)
        .Field("characterController", &CustomizationContext::characterController);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& obj, bool active) {
    // An unset reference is skipped, so callers need no checks of their own.
    if (engine::GameObject* o = obj.Get()) o->SetActive(active);
}
}  // namespace

void CustomizationContext::Start() {
    CustomizationUIManager* ui = UIManager.Get();
    GT_CFAIL_IF(!ui, "no wardrobe screen");
    ui->OnCustomizationContextEvt.Add(this, &CustomizationContext::OnCustomizationContextEvtCallback);
    ui->OnItemSelectEvt.Add(this, &CustomizationContext::OnItemSelectCallback);
    ui->OnCloseEvt.Add(this, &CustomizationContext::OnCloseCallback);
}

// Fills only the references that are still unset, so ones assigned on the component are kept. It
// runs on each entry, which gives a part that was not found last time another chance.
void CustomizationContext::FindSceneParts() {
    if (!HUDCanvas || !CharacterCanvas)
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) {
            if (!HUDCanvas) HUDCanvas = hud->PlayerHUDCanvas;
            if (!CharacterCanvas && hud->TopGamePlay) CharacterCanvas = &hud->TopGamePlay->GetGameObject();
        }
    if (!characterController)
        if (engine::World* world = engine::World::Current())
            characterController = world->FindObjectOfType<PlayerCharacterController>();
}

void CustomizationContext::OnEnter() {
    // Comes first because the calls below skip unset references: a HUD canvas not found by now
    // would stay visible.
    FindSceneParts();
    open_ = true;
    if (CustomizationUIManager* ui = UIManager.Get()) ui->Open();
    SetActive(CustomizationCamera, true);
    SetActive(CharacterCanvas, false);
    SetActive(HUDCanvas, false);
    CharacterCustomizeController* target = targetCustomization.Get();
    // Dresses the model from the stored outfit again at each visit.
    if (target) target->LoadCurrentProfile();
    if (PlayerCharacterController* player = characterController.Get()) player->TemporaryDisabled = true;
    if (target && CustomizationSpot) {
        target->GetTransform().SetParent(CustomizationSpot.Get(), false);
        // Zero offset and the identity rotation (glm takes w first, so 1, 0, 0, 0) place the model
        // exactly on the spot and facing as it does.
        target->GetTransform().SetLocalPosition(glm::vec3(0));
        target->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
}

// Works on the references OnEnter resolved. The model is not moved back and stays under the spot.
void CustomizationContext::OnCloseCallback() {
    open_ = false;
    SetActive(CustomizationCamera, false);
    SetActive(CharacterCanvas, true);
    SetActive(HUDCanvas, true);
    if (PlayerCharacterController* player = characterController.Get()) player->TemporaryDisabled = false;
}

void CustomizationContext::OnCustomizationContextEvtCallback(CustomizationType type) {
    CustomizationUIManager* ui = UIManager.Get();
    GT_CFAIL_IF(!CustomizationLibrary || !ui, "no catalogue or screen to list from");
    CharacterCustomizeController* target = targetCustomization.Get();
    std::vector<CustomizationDataWrapper> wrappers;
    // Flattens entries into one cell per variant: two entries with three and two variants give
    // five cells. The list returned by GetDataByType is shared, so it is used up here and not
    // kept.
    for (const CustomizationData* entry : CustomizationLibrary->GetDataByType(type))
        for (const MaterialVariant& v : entry->Variants)
            wrappers.push_back({v.MaterialID, v.Sprite, target && target->IsCurrentlyEquip(v.MaterialID)});
    ui->OnReloadMainPanel(wrappers);
}

void CustomizationContext::OnItemSelectCallback(const std::string& variantId) {
    GT_CFAIL_IF(!CustomizationLibrary, "no catalogue");
    const CustomizationData* entry = CustomizationLibrary->GetDataByIdVariant(variantId);
    GT_CFAIL_IF(!entry, "the catalogue has no variant '" << variantId << "'; nothing saved");
    // Stays empty unless the chosen variant names a matching sleeve, which UpdateProfile then
    // handles for shirts.
    std::string additional;
    for (const MaterialVariant& v : entry->Variants)
        if (v.MaterialID == variantId) additional = v.AdditionalID;
    CharacterCustomizeController* target = targetCustomization.Get();
    GT_CFAIL_IF(!target, "no model to dress");
    // The type comes from the catalogue entry, not from the category open on the screen.
    target->UpdateProfile(entry->Type, variantId, additional);
}
