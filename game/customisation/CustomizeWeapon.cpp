/*
 * Places a weapon model under pointWeapon and poses the character's hands from the PointRigWeapon
 * found in that model. SpawnWeapon replaces the model and stores its rig in pointRig, and RigHand
 * then sets the right hand and the left arm's weight once. LateUpdate repeats the work that has to
 * be kept up: the left hand's target and the fingers. An item without a model ends in SetNoWeapon,
 * which disables the component until the next SpawnWeapon.
 */
#include "game/customisation/CustomizeWeapon.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/customisation/ShowRoomController.h"
#include "game/framework/items/ShopItemManager.h"

GT_DEFINE_TYPE(HandRig, "HandRig") {
    t.Field("target", &HandRig::target).Field("hint", &HandRig::hint);
}

GT_DEFINE_TYPE(V3Rig, "V3Rig") {
    t.Field("HandPos", &V3Rig::HandPos).Field("HandDir", &V3Rig::HandDir).Field("hint", &V3Rig::hint);
}

GT_DEFINE_TYPE(PointRigWeapon, "PointRigWeapon") {
    t.Field("HandLeft", &PointRigWeapon::HandLeft)
        .Field("handLeft", &PointRigWeapon::handLeft)
        .Field("handRight", &PointRigWeapon::handRight)
        .Field("fingerLeft", &PointRigWeapon::fingerLeft)
        .Field("fingerRight", &PointRigWeapon::fingerRight)
        .Field("AimLeftHand", &PointRigWeapon::AimLeftHand);
}

GT_DEFINE_TYPE(CustomizeWeapon, "CustomizeWeapon") {
    t.Field("HandLeft", &CustomizeWeapon::HandLeft)
        .Field("HandRight", &CustomizeWeapon::HandRight)
        .Field("fingerLeft", &CustomizeWeapon::fingerLeft)
        .Field("fingerRight", &CustomizeWeapon::fingerRight)
        .Field("pointWeapon", &CustomizeWeapon::pointWeapon)
        .Field("aimLayer", &CustomizeWeapon::aimLayer)
        .Field("RighandLeft", &CustomizeWeapon::RighandLeft);
}

void CustomizeWeapon::SpawnWeapon(const std::string& weaponId) {
    // SetNoWeapon may have zeroed the weight and disabled the component, so both are restored
    // before the new weapon is looked up.
    if (aimLayer) aimLayer->weight = 1;
    SetEnabled(true);
    ShowRoomController::ClearChildren(pointWeapon.Get());
    ShopItemManager* shop = ShopItemManager::Instance();
    ItemData* item = shop ? shop->GetItem(weaponId) : nullptr;
    GT_CFAIL_IF(!item, "'" << weaponId << "' is not in the shop library");
    // A known item with an empty reference is the unarmed case, not an error.
    if (item->AssetRef.empty()) {
        SetNoWeapon();
        return;
    }
    engine::TemplateRef tmpl;
    GT_CFAIL_IF(!loads_.LoadTemplate(item->AssetRef, tmpl), "weapon model '" << item->AssetRef << "' does not load");
    engine::GameObject* go = engine::Instantiate(tmpl, pointWeapon.Get());
    GT_CFAIL_IF(!go, "weapon model '" << item->AssetRef << "' does not instantiate");
    pointRig = go->GetComponentInChildren<PointRigWeapon>(true);
    GT_CFAIL_IF(!pointRig, "weapon model '" << item->AssetRef << "' has no hand data");
    RigHand();
}

void CustomizeWeapon::SetNoWeapon() {
    ShowRoomController::ClearChildren(pointWeapon.Get());
    if (aimLayer) aimLayer->weight = 0;
    SetEnabled(false);
}

void CustomizeWeapon::RigHand() {
    PointRigWeapon* rig = pointRig.Get();
    if (!rig) return;
    if (engine::Transform* t = HandRight.target.Get()) {
        // These are local values, so one copy per weapon is enough.
        t->SetLocalPosition(rig->handRight.HandPos);
        t->SetLocalEulerAngles(rig->handRight.HandDir);
    }
    if (engine::Transform* h = HandRight.hint.Get()) h->SetLocalPosition(rig->handRight.hint);
    // A weapon that does not use the left hand gives that arm's rig no weight, and LateUpdate then
    // leaves its target alone.
    if (RighandLeft) RighandLeft->weight = rig->AimLeftHand ? 1.f : 0.f;
}

void CustomizeWeapon::RigFingerHand() {
    PointRigWeapon* rig = pointRig.Get();
    if (!rig) return;
    // The weapon's right-hand count drives the loop for both hands, so each array indexed there
    // must be at least that long. With 15 entries and a 14-entry left array, neither hand is
    // posed; the left lengths are ignored when AimLeftHand is off.
    const size_t n = rig->fingerRight.size();
    const bool shortArrays =
        fingerRight.size() < n || (rig->AimLeftHand && (fingerLeft.size() < n || rig->fingerLeft.size() < n));
    if (shortArrays) {
        // LateUpdate comes through here repeatedly, so the flag keeps the error from filling the
        // log.
        if (!warnedFingers_) GT_CLOG_ERROR("finger arrays are shorter than the weapon's; fingers are not posed");
        warnedFingers_ = true;
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        if (engine::Transform* f = fingerRight[i].Get()) f->SetLocalEulerAngles(rig->fingerRight[i]);
        if (!rig->AimLeftHand) continue;
        if (engine::Transform* f = fingerLeft[i].Get()) f->SetLocalEulerAngles(rig->fingerLeft[i]);
    }
}

void CustomizeWeapon::LateUpdate() {
    PointRigWeapon* rig = pointRig.Get();
    if (!rig) return;
    if (rig->AimLeftHand && rig->HandLeft.target) {
        if (engine::Transform* t = HandLeft.target.Get()) {
            // The weapon's left-hand point moves with the model, so its world position and
            // rotation are copied on each update instead of once in RigHand.
            t->SetPosition(rig->HandLeft.target->GetPosition());
            t->SetRotation(rig->HandLeft.target->GetRotation());
        }
        if (engine::Transform* h = HandLeft.hint.Get(); h && rig->HandLeft.hint)
            h->SetPosition(rig->HandLeft.hint->GetPosition());
    }
    RigFingerHand();
}
