#include "game/world/AutoInteractive.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterInteractor.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/Commands.h"
#include "game/framework/entity/IAutoInteract.h"

GT_DEFINE_TYPE(AutoInteractive, "AutoInteractive") {
    t.Field("idInputPlayer", &AutoInteractive::idInputPlayer);
}

void AutoInteractive::Start() {
    isEable = true;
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

void AutoInteractive::OnTriggerEnter(engine::Collider& other) {
    auto* interactor = other.GetGameObject().GetComponent<CharacterInteractor>();
    if (!interactor) return;
    if (!isEable) {
        StartRoutine(DelayEable());
        return;
    }
    isEable = false;
    characterInteractor = interactor;
    if (!idInputPlayer.empty())
        if (CommandManager* commands = CommandManager::Instance()) {
            auto cmd = std::make_shared<ActiveObjectCommand>();
            cmd->objectId = idInputPlayer;
            cmd->isEnable = false;
            commands->SetupCommand(cmd);
        }
    if (IAutoInteract* target = AutoInteract()) target->OnInteract(interactor);
}
