#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/characters/DetectionPriority.h"
#include "game/characters/TransformComparer.h"
#include "game/framework/entity/Interactor.h"

namespace engine {
class Collider;
}
class CharacterDetection;

// The interactor of a character: finds the interactive to act on through the detection by a
// priority list, keeps the character busy for the interact time, triggers walk-over pickups and
// tells the HUD whether something can be interacted with.
class CharacterInteractor : public Interactor {
    GT_TYPE(CharacterInteractor, Interactor)
public:
    float detectionItemRange = 0;
    float viewAngle = 0;
    std::vector<DetectionPriority> priorities;
    float detectRadius = 1.5f;
    uint32_t targetLayerMask = 0;
    float timeCheck = 0;
    bool CanInteract = false;
    bool IsInAnimationCommand = false;

    // The interactive's entity id.
    engine::Event<int> OnInteractWithInteractive;
    engine::Event<> OnEndInteractionEvt;
    engine::Event<const std::string&, glm::vec3> AnimationCommandEvent;
    // can interact, type; for the HUD interact button
    engine::Event<bool, DetectionType> OnCanInteract;

    Character* Entity() const override;
    int Id() const override;
    void Interact(Interactive* interactive) override;

    void RequestInteractiveViaPriority();
    bool RequestInteractive(DetectionType interactiveType, uint32_t mask);
    void PlayAnimationCommand(const std::string& state, const glm::vec3& position);
    void QuitCommand() { IsInAnimationCommand = false; }

    bool IsInteracting() const { return _isInteracting; }
    float CurrentInteractTime() const { return _currentInteractTime; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    CharacterDetection* Detection();
    bool Query(const DetectionPriority& entry, engine::Transform*& target);

    engine::Ref<Character> character;
    engine::Ref<CharacterDetection> characterDetection;
    float _currentInteractTime = 0;
    bool _isInteracting = false;
    TransformComparer _transformComparer{nullptr};
    std::vector<engine::Transform*> _interactiveList;
    engine::Collider* targetCollider[3] = {};
    float currenttTimeCheck = 0;
};
