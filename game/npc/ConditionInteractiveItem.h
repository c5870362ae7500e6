#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CharacterInteractor;

// Lets the player interact only near this object: every frame the player's interactor may
// interact exactly while it is within disInteractive of it. Placed by scenes; no code calls it.
class ConditionInteractiveItem : public engine::Component {
    GT_TYPE(ConditionInteractiveItem, engine::Component)
public:
    float disInteractive = 3;
    engine::Ref<CharacterInteractor> _playerInteractor;

    void SetInteractor(bool value);

protected:
    void Start() override;
    void Update() override;

private:
    // The story mission service's player's interactor, or null.
    static CharacterInteractor* FindPlayerInteractor();
};
