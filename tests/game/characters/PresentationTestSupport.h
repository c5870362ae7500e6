/*
 * Builds the world and the character body that the presentation tests share. PresentationWorld
 * sets up the managers, the sound pool and physics; MakeBody then creates a logic root with a
 * model child, wires them inside one creation batch and initializes them once the batch has
 * closed. The free helpers build a lone animator, find bones by name and look up clips and states.
 * Playing() reports audible sources as plain values, so tests can check sound without touching the
 * pool.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLayer.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AvatarMask.h"
#include "engine/anim/Skeleton.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "game/characters/CharacterAnimator.h"
#include "game/framework/AnimationData.h"

namespace presentation_test {

inline std::shared_ptr<CharacterAnimationData> ContentAnimationData() {
    return engine::LoadAsset<CharacterAnimationData>("data/CharacterAnimationData.json");
}

// A mannequin with the layered player and a CharacterAnimator set up from the given data.
inline CharacterAnimator* AddAnimator(engine::GameObject& go, std::shared_ptr<CharacterAnimationData> data) {
    const bool wasActive = go.ActiveSelf();
    // Components are added while the object is inactive so that the data and both masks are set
    // before the animator wakes. The object is active on return, and a caller that has more to add
    // first must switch it off again.
    go.SetActive(false);
    engine::BuildSkeleton(go, *engine::Skeleton::Mannequin());
    go.AddComponent<engine::AnimationPlayer>();
    auto* animator = go.AddComponent<CharacterAnimator>();
    animator->data = std::move(data);
    animator->upperMask = engine::AvatarMask::UpperBody();
    animator->hitMask = engine::AvatarMask::Hit();
    (void)wasActive;
    go.SetActive(true);
    return animator;
}

// Gives null both for a layer that does not exist and for one without a current state.
inline engine::AnimationStatePtr Current(CharacterAnimator& a, int layer) {
    engine::AnimationLayer* l = a.Player()->GetLayer(layer);
    return l ? l->CurrentState() : nullptr;
}

// Tests compare the result with an animator's clip by pointer, so they rely on Load handing out
// the same object for the same address.
inline std::shared_ptr<engine::AnimationClip> Clip(const std::string& address) {
    return engine::AnimationClip::Load(address);
}

}  // namespace presentation_test

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterCombatGraphic.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterDetection.h"
#include "game/characters/CharacterHealthGraphic.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/CharacterMovementGraphic.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/IVehicleSeatOccupant.h"
#include "game/framework/audio/AudioPoolObj.h"
#include "game/framework/entity/Character.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/audio/SoundManager.h"
#include "game/framework/items/WeaponData.h"
#include "tests/support/WorldFixture.h"

#include <functional>

namespace presentation_test {

// A seat the presentation can ask whether its character sits in a vehicle.
class FakeSeat : public engine::Component, public IVehicleSeatOccupant {
    GT_TYPE(FakeSeat, engine::Component)
public:
    // Set directly by tests. The two events below exist to satisfy the interface and are not
    // raised by the fake itself.
    bool seated = false;
    engine::Event<> release, forceRelease;
    bool IsSeated() const override { return seated; }
    engine::Event<>& SeatReleaseEvt() override { return release; }
    engine::Event<>& SeatForceReleaseEvt() override { return forceRelease; }
};

// The player's logic on a root object and its presentation on a "Model" child carrying the
// mannequin, the layered player and the animator; content weapons and library sounds.
struct Body {
    // These are plain pointers into the fixture's world and own nothing. They are valid only as
    // long as that world, so a test that rebuilds it needs a new Body as well.
    engine::GameObject* root = nullptr;
    engine::GameObject* model = nullptr;
    Character* character = nullptr;
    CharacterController* move = nullptr;
    EntityHealth* health = nullptr;
    CharacterInventory* inventory = nullptr;
    CharacterCombat* combat = nullptr;
    CharacterAnimator* animator = nullptr;
    CharacterCombatGraphic* combatGraphic = nullptr;
    CharacterHealthGraphic* healthGraphic = nullptr;
    CharacterMovementGraphic* movementGraphic = nullptr;
};

// Searches depth first and returns the first match, or null. The starting transform itself is not
// compared, only what lies below it, and a child's whole subtree is searched before its next
// sibling.
inline engine::Transform* FindDeep(engine::Transform& t, const std::string& name) {
    for (engine::Transform* c : t.Children()) {
        if (c->GetGameObject().GetName() == name) return c;
        if (engine::Transform* found = FindDeep(*c, name)) return found;
    }
    return nullptr;
}

class PresentationWorld : public gridtown::testing::WorldFixture {
protected:
    EntityManager* registry = nullptr;
    SoundManager* sounds = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        CreateObject("Data")->AddComponent<DataManager>()->Library =
            engine::LoadAsset<WeaponDataLibrary>("data/WeaponDataLibrary.json");
        sounds = CreateObject("Sounds")->AddComponent<SoundManager>();
        sounds->_library = engine::LoadAsset<SoundLibraryData>("data/SoundLibraryData.json");
        // The template object for pooled sounds: it carries the audio source and the pool
        // component, and the sound manager gets the latter as its prefab.
        engine::GameObject* audio = CreateObject("AudioTemplate");
        audio->AddComponent<engine::AudioSource>();
        sounds->poolAudio.prefab = audio->AddComponent<AudioPoolObj>();
        sounds->poolAudio.amount = 4;
        engine::PhysicsWorld::Install(World());
    }

    engine::GameObject* Floor() {
        engine::GameObject* go = CreateObject("Floor");
        // A box of height 1 centred at -0.5 puts its top face at y = 0, the height at which the
        // body is created.
        go->GetTransform().SetPosition({0, -0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        return go;
    }

    // extra runs inside the creation batch, for components added to the body before it wakes.
    Body MakeBody(bool local = true, const std::function<void(Body&)>& extra = nullptr) {
        Body b;
        {
            // Holds back the waking of new components until this block ends. By then every
            // reference between them is set, so none starts with a half wired body; Initialize
            // must stay outside the block.
            engine::CreationBatch batch(World());
            b.root = CreateObject("Player");
            b.root->AddComponent<engine::CharacterMotor>();
            b.character = b.root->AddComponent<Character>();
            b.move = b.root->AddComponent<CharacterController>();
            b.health = b.root->AddComponent<EntityHealth>();
            b.inventory = b.root->AddComponent<CharacterInventory>();
            b.combat = b.root->AddComponent<CharacterCombat>();
            auto* detection = b.root->AddComponent<CharacterDetection>();
            auto* interactor = b.root->AddComponent<CharacterInteractor>();
            b.model = CreateObject("Model");
            b.model->GetTransform().SetParent(&b.root->GetTransform(), false);
            engine::BuildSkeleton(*b.model, *engine::Skeleton::Mannequin());
            b.model->AddComponent<engine::AnimationPlayer>();
            b.animator = b.model->AddComponent<CharacterAnimator>();
            b.animator->data = ContentAnimationData();
            b.animator->upperMask = engine::AvatarMask::UpperBody();
            b.animator->hitMask = engine::AvatarMask::Hit();
            b.combatGraphic = b.model->AddComponent<CharacterCombatGraphic>();
            // The bones exist only after BuildSkeleton, so the hand can be looked up no earlier.
            // The left hand shares the same transform.
            b.combatGraphic->_RHand = FindDeep(b.model->GetTransform(), "RightHand");
            b.combatGraphic->_LHand = b.combatGraphic->_RHand;
            b.healthGraphic = b.model->AddComponent<CharacterHealthGraphic>();
            b.movementGraphic = b.model->AddComponent<CharacterMovementGraphic>();
            b.character->_characterController = b.move;
            b.character->_characterCombat = b.combat;
            b.character->_characterInventory = b.inventory;
            b.character->_characterDetection = detection;
            b.character->_characterInteractor = interactor;
            b.character->_health = engine::Ref<IObjectHealth>(b.health);
            b.health->MaxHP = 100;
            // Sized before the inventory is initialized and before GiveRifle fills slot 1.
            b.inventory->InventorySlots.resize(4);
            b.combat->IdleWeaponTime = 3;
            b.character->detectionType = DetectionType::CHARACTER;
            // Runs last in the batch, when the fields of the body are filled, so the callback can
            // use any of them and may also override the values set above.
            if (extra) extra(b);
        }
        b.character->Initialize();
        if (local) {
            b.character->IsLocal = true;
            // The local character is registered before the inventory is initialized. Passing false
            // for local skips both the flag and the registration.
            registry->SetLocalCharacter(b.character);
        }
        b.inventory->Initialize();
        return b;
    }

    void GiveRifle(Body& b) {
        b.inventory->EquipWeapon(1, "ASSAULT_RIFLE", 30, 120, false);
        // Equipping only fills slot 1; this switch brings the rifle into the hand. Slot 0 is the
        // melee slot that tests switch back to.
        b.inventory->SwitchIndex(1);
    }

    struct Heard {
        float volume, maxDistance;
        // Compared by address to tell which object a sound is attached to.
        const engine::Transform* follows;
    };
    // Takes a snapshot of the sources playing at this moment, copying their values, so later
    // frames do not change the result. Pool objects without a source are passed over.
    std::vector<Heard> Playing() {
        std::vector<Heard> out;
        for (AudioPoolObj* a : World().FindObjectsOfType<AudioPoolObj>())
            if (engine::AudioSource* s = a->AudioSource(); s && s->IsPlaying())
                out.push_back({s->volume, s->maxDistance, a->ObjectToFollow()});
        return out;
    }
};

}  // namespace presentation_test
