/*
 * Runs a walk-in from the trigger entry, through an optional question, to the start of the
 * activity on the same object. isEable is the gate: it closes before the question or the activity,
 * and opens again on a refusal, when the popup did not take the request, or two seconds after a
 * later entry. While a question is open the interactor waits in a handle for InteractCallback. The
 * answer may arrive before the event call returns, and answered_ tells that case apart.
 */
#include "game/world/AutoInteractive.h"
#include "game/world/AutoInteractiveUI.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterInteractor.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/Commands.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/IAutoInteract.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(AutoInteractive, "AutoInteractive") {
    t.Field("havePopup", &AutoInteractive::havePopup).Field("idInputPlayer", &AutoInteractive::idInputPlayer);
}

void AutoInteractive::Start() {
    isEable = true;
    // The first component that implements the interface wins. The handle holds the component
    // itself, and AutoInteract() casts it back on each use.
    for (const auto& c : GetGameObject().Components())
        if (dynamic_cast<IAutoInteract*>(c.get())) {
            autoInteract_ = engine::Ref<engine::Component>(c.get());
            break;
        }
}

IAutoInteract* AutoInteractive::AutoInteract() const {
    return dynamic_cast<IAutoInteract*>(autoInteract_.Get());
}

engine::Routine AutoInteractive::DelayEable() {
    co_await engine::WaitForSeconds(2);
    isEable = true;
}

// Reaches the object by id through a command; without an id or a command manager nothing happens.
void AutoInteractive::ShowInputPlayer(bool shown) {
    if (idInputPlayer.empty()) return;
    if (CommandManager* commands = CommandManager::Instance()) {
        auto cmd = std::make_shared<ActiveObjectCommand>();
        cmd->objectId = idInputPlayer;
        cmd->isEnable = shown;
        commands->SetupCommand(cmd);
    }
}

void AutoInteractive::OnTriggerEnter(engine::Collider& other) {
    auto* interactor = other.GetGameObject().GetComponent<CharacterInteractor>();
    if (!interactor) return;
    // This entry is spent on re-arming: the player has to enter once more after the delay to start
    // anything.
    if (!isEable) {
        StartRoutine(DelayEable());
        return;
    }
    if (havePopup) {
        // Ask only a popup that can take the request: otherwise the player would be left without
        // controls and the trigger disarmed with no answer coming.
        AutoInteractiveContext* context = engine::SceneSingleton<AutoInteractiveContext>::Instance();
        if (UIEvent::OnAutoInteract.Empty() || (context && context->OnActive)) {
            GT_CLOG_WARNING((UIEvent::OnAutoInteract.Empty() ? "no popup listens" : "the popup is busy")
                            << "; the walk-in is not asked");
            return;
        }
        // Set before the event is raised, because the popup may answer inside the call:
        // InteractCallback needs the interactor then, and a refusal's re-arming must not be
        // overwritten afterwards.
        isEable = false;
        characterInteractor = interactor;
        answered_ = false;
        // The callback is kept until the player answers, and the trigger may be gone by then, so
        // it captures a handle instead of `this`.
        engine::Ref<AutoInteractive> self(this);
        UIEvent::OnAutoInteract([self](bool active) {
            if (AutoInteractive* trigger = self.Get()) trigger->InteractCallback(active);
        });
        // InteractCallback has already shown the player input again; going on would hide it with
        // no answer left to bring it back.
        if (answered_) return;
        if (context && !context->OnActive) {
            // The popup did not take it: nothing is waiting on hidden controls.
            characterInteractor.Reset();
            isEable = true;
            return;
        }
        ShowInputPlayer(false);
        return;
    }
    isEable = false;
    characterInteractor = interactor;
    ShowInputPlayer(false);
    if (IAutoInteract* target = AutoInteract()) target->OnInteract(interactor);
}

void AutoInteractive::InteractCallback(bool active) {
    answered_ = true;
    ShowInputPlayer(true);
    if (!active) {
        // A refusal shows an interstitial ad if one is ready, then forgets the interactor and
        // re-arms.
        if (IAds* ads = ThirdPartyPlugin::Ads(); ads && ads->IsInterstitialReady()) ads->ShowInterstitial();
        characterInteractor.Reset();
        isEable = true;
        return;
    }
    // The interactor may have disappeared while the question was open. Accepting leaves the gate
    // closed either way.
    CharacterInteractor* interactor = characterInteractor.Get();
    if (IAutoInteract* target = AutoInteract(); interactor && target) target->OnInteract(interactor);
}
