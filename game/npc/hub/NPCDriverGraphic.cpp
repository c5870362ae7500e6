/*
 * Keeps the driver's aim rig off while the car drives and answers the traffic driver's argue
 * event. Start finds the three components and subscribes, and OnDestroy unsubscribes through the
 * same reference.
 */
#include "game/npc/hub/NPCDriverGraphic.h"

#include "engine/core/GameObject.h"
#include "game/characters/CharacterRigController.h"
#include "game/characters/NPCAnimator.h"
#include "game/npc/NPCTrafficDriver.h"

GT_DEFINE_TYPE(NPCDriverGraphic, "NPCDriverGraphic") {}

void NPCDriverGraphic::Start() {
    _npcTrafficDriver = GetGameObject().GetComponentInParent<NPCTrafficDriver>(true);
    _rigController = GetComponent<CharacterRigController>();
    _npcAnimator = GetGameObject().GetComponentInChildren<NPCAnimator>(true);
    if (NPCTrafficDriver* driver = _npcTrafficDriver.Get()) driver->OnArgueEvt.Add(this, &NPCDriverGraphic::OnArgue);
    SetInitialized(true);
}

void NPCDriverGraphic::OnDestroy() {
    if (NPCTrafficDriver* driver = _npcTrafficDriver.Get()) driver->OnArgueEvt.Remove(this, &NPCDriverGraphic::OnArgue);
}

void NPCDriverGraphic::OnArgue(bool isArgue) {
    // A false event changes nothing here: the pose and the clip stay as they are.
    if (!isArgue) return;
    GetTransform().SetLocalPosition(glm::vec3(0));
    GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (NPCAnimator* animator = _npcAnimator.Get()) animator->PlayArgue();
}

void NPCDriverGraphic::LateUpdate() {
    const NPCTrafficDriver* driver = _npcTrafficDriver.Get();
    if (!driver) return;
    if (!driver->IsDriving()) {
        // Clearing the flag once driving stops lets the next drive switch the aim rig off again,
        // so EnableAimRig(false) runs once per drive, not every frame.
        _onSet = false;
        return;
    }
    if (_onSet) return;
    if (CharacterRigController* rig = _rigController.Get()) rig->EnableAimRig(false);
    _onSet = true;
}
