/*
 * Runs a visit to the salon from the city side. OnInteract and OnQuitInteracrt each hand their
 * scene changes to Fade, so objects, characters and commands switch at the dark point. Start
 * prepares the controller and subscribes to its OnOutHairSalon, which is how the screen's leave
 * button ends up in OnQuitInteracrt. isInteract_ refuses a second visit while one is open, and
 * currentInteracter_ keeps the hidden visitor so that leaving can bring the same one back.
 */
#include "game/customisation/salon/HairSalonInteractive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/customisation/CharacterCustomize.h"
#include "game/customisation/salon/HaiSalonUIContext.h"
#include "game/customisation/salon/HairSalonUI.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/InteractiveCommand.h"
#include "game/framework/entity/Interactor.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/ui/UIGamePlayManager.h"

GT_DEFINE_TYPE(HairSalonInteractive, "HairSalonInteractive") {
    t.Field("haiSalonUIContext", &HairSalonInteractive::haiSalonUIContext)
        .Field("objects", &HairSalonInteractive::objects)
        .Field("posInHairSalon", &HairSalonInteractive::posInHairSalon)
        .Field("posOutHairSalon", &HairSalonInteractive::posOutHairSalon)
        .Field("command", &HairSalonInteractive::command)
        .Field("PlayerCutter", &HairSalonInteractive::PlayerCutter)
        .Field("NPCSale", &HairSalonInteractive::NPCSale)
        .Field("NPCCutter", &HairSalonInteractive::NPCCutter);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& obj, bool active) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(active);
}
}  // namespace

void HairSalonInteractive::Start() {
    if (CharacterCustomize* cutter = PlayerCutter.Get()) cutter->GetGameObject().SetActive(false);
    if (HaiSalonUIContext* context = haiSalonUIContext.Get()) {
        // The controller has no Start of its own, so its setup runs from here; InHairSalon relies
        // on it.
        context->Init();
        context->OnOutHairSalon.Add(this, &HairSalonInteractive::OnQuitInteracrt);
    } else {
        GT_CLOG_ERROR("no salon controller; the salon cannot open");
    }
    // Without a command both lists stay empty, and empty lists are what SetupCommands gets.
    if (command) {
        inCommands_ = command->inCommands;
        outCommands_ = command->outCommands;
    }
}

void HairSalonInteractive::OnDestroy() {
    if (HaiSalonUIContext* context = haiSalonUIContext.Get()) context->OnOutHairSalon.RemoveAll(this);
}

bool HairSalonInteractive::TransferID(Entity*) {
    GT_CLOG_WARNING("the salon keeps its own entity id; transfer refused");
    return false;
}

void HairSalonInteractive::OnSpawned(int id) {
    GT_CLOG_WARNING("the salon is not spawned (id " << id << "); ignored");
}

// Without a HUD or a fade image the dark-point work runs at once, so a visit never hangs half
// open.
void HairSalonInteractive::Fade(std::function<void()> atDark) {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) {
        hud->Fade(std::move(atDark));
        // atDark was moved into the HUD and must not be called below.
        return;
    }
    GT_CLOG_WARNING("no in-game HUD to fade; the salon switches at once");
    atDark();
}

void HairSalonInteractive::OnInteract(Interactor* interactor) {
    if (isInteract_) return;
    HaiSalonUIContext* context = haiSalonUIContext.Get();
    GT_CFAIL_IF(!context, "no salon controller; the visit does not open");
    // Set before the fade, so a second interaction while the screen darkens is refused.
    isInteract_ = true;
    // The dark point may come after the interactor is gone; a Ref is checked again there, where a
    // raw pointer would dangle.
    engine::Ref<Interactor> who(interactor);
    Fade([this, who] {
        for (auto& obj : objects) SetActive(obj, true);
        currentInteracter_ = who;
        if (Interactor* i = who.Get()) i->GetGameObject().SetActive(false);
        SetActive(NPCSale, false);
        SetActive(NPCCutter, true);
        if (CharacterCustomize* cutter = PlayerCutter.Get()) {
            // The chair copy is made active and loaded from the profile before InHairSalon takes
            // it for previews.
            cutter->GetGameObject().SetActive(true);
            cutter->LoadCurrentProfile();
        }
        if (CommandManager* commands = CommandManager::Instance()) commands->SetupCommands(inCommands_);
        if (HaiSalonUIContext* c = haiSalonUIContext.Get()) c->InHairSalon(PlayerCutter.Get());
    });
}

void HairSalonInteractive::OnQuitInteracrt() {
    isInteract_ = false;
    Fade([this] {
        for (auto& obj : objects) SetActive(obj, false);
        if (Interactor* i = currentInteracter_.Get()) {
            ProgressManager* progress = ProgressManager::Instance();
            // The player is still inactive here, so the hair in the profile, perhaps just bought,
            // is put on before the player is seen again.
            CharacterCustomize* own = i->GetGameObject().GetComponentInChildren<CharacterCustomize>(true);
            if (own && progress && !progress->CurrentProfile().hairCustomize.Id.empty())
                own->UpdateGraphic(progress->CurrentProfile().hairCustomize.Id);
            i->GetGameObject().SetActive(true);
            SetActive(NPCSale, true);
            SetActive(NPCCutter, false);
            if (CharacterCustomize* cutter = PlayerCutter.Get()) cutter->GetGameObject().SetActive(false);
            currentInteracter_ = nullptr;
        }
        // Runs even when the visitor is gone, so the visit's commands do not stay on.
        if (CommandManager* commands = CommandManager::Instance()) commands->SetupCommands(outCommands_);
    });
}
