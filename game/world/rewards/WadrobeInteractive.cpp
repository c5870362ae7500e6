/*
 * Opens the customisation context found in the current world and refuses id transfers. The context
 * is looked up on every interaction, so one that appears later is still found.
 */
#include "game/world/rewards/WadrobeInteractive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/rewards/RefuseIdTransfer.h"
#include "engine/core/World.h"
#include "game/framework/entity/ICustomizationContext.h"

GT_DEFINE_TYPE(WadrobeInteractive, "WadrobeInteractive") {}

bool WadrobeInteractive::TransferID(Entity*) {
    return RefuseIdTransfer(*this);
}

void WadrobeInteractive::OnInteract(Interactor*) {
    engine::World* world = engine::World::Current();
    ICustomizationContext* context = world ? world->FindObjectOfType<ICustomizationContext>() : nullptr;
    if (!context) {
        // Warned once per cabinet, however often it is used.
        if (!warnedMissing_) GT_CLOG_WARNING("no customisation context in the scene");
        warnedMissing_ = true;
        return;
    }
    context->OnEnter();
}
