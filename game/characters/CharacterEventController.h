#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Character;
class ICharacterCustomize;

// On the player's character: turns received items (weapon crates, the daily reward) into an
// equipped weapon and a worn outfit.
class CharacterEventController : public engine::Component {
    GT_TYPE(CharacterEventController, engine::Component)
public:
    void OnReceiveItemCallback(const std::vector<std::string>& items);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<Character> character;
    ICharacterCustomize* characterCustomize = nullptr;  // a sibling component, looked up again on use
};
