/*
 * Collects the input sources below its object, finds them by kind and raises an event on each
 * switch. Initialize fills the list that GetInput and SwitchInput search, so it must run before
 * either can find a source.
 */
#include "game/characters/InputManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

GT_DEFINE_TYPE(InputManager, "InputManager") {}

const char* EntityInputName(EntityInput kind) {
    switch (kind) {
        case EntityInput::CHARACTER:
            return "CHARACTER";
        case EntityInput::CAR:
            return "CAR";
        case EntityInput::BIKE:
            return "BIKE";
        case EntityInput::TANK:
            return "TANK";
        case EntityInput::HELICOPTER:
            return "HELICOPTER";
        case EntityInput::MOTORBIKE:
            return "MOTORBIKE";
    }
    // Reached only by a value outside the listed kinds, such as one cast from an integer.
    return "UNKNOWN";
}

InputManager* InputManager::Instance() {
    return engine::SceneSingleton<InputManager>::Instance();
}

IInput* InputManager::GetInput(EntityInput kind) const {
    for (const auto& source : inputs)
        if (IInput* in = source.Get(); in && in->EntityType() == kind) return in;
    return nullptr;
}

void InputManager::SwitchInput(EntityInput kind, Entity* entity) {
    for (const auto& source : inputs) {
        if (IInput* in = source.Get(); in && in->EntityType() == kind) {
            // Set before the event is raised, so a listener that reads CurrentInput already gets
            // the new source.
            currentInput = source;
            break;
        }
    }
    OnInputSwitchEvt.Raise(kind, entity);
}

void InputManager::Initialize() {
    // Clearing first keeps a repeated call from listing sources twice; the current input is left
    // as it is.
    inputs.clear();
    for (IInput* in : GetGameObject().GetComponentsInChildren<IInput>()) inputs.emplace_back(in);
}
