#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/EntityInput.h"
#include "game/characters/IInput.h"

class Entity;

// The switchboard of the input sources: holds them, knows the current one and announces every
// switch.
class InputManager : public engine::Component {
    GT_TYPE(InputManager, engine::Component)
public:
    static InputManager* Instance();

    // Kind, entity to control (may be null).
    engine::Event<EntityInput, Entity*> OnInputSwitchEvt;

    // None until the first switch.
    IInput* CurrentInput() const { return currentInput.Get(); }
    // The first source of that kind in listing order; null when there is none.
    IInput* GetInput(EntityInput kind) const;
    // A kind without a source keeps the current one, but the event is raised either way.
    void SwitchInput(EntityInput kind, Entity* entity);
    // Collects the sources again: this object and its active descendants, in listing order.
    void Initialize();
    const std::vector<engine::Ref<IInput>>& Inputs() const { return inputs; }

protected:
    void Awake() override { Initialize(); }

private:
    std::vector<engine::Ref<IInput>> inputs;
    engine::Ref<IInput> currentInput;
};
