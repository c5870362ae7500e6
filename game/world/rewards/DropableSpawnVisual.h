#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/world/rewards/DroppableManager.h"

class DropableInteractiveSpawn;

// The look of a kill drop: a coin or the weapon's model turning in place, with a quantity label
// that faces the player.
class DropableSpawnVisual : public engine::Component {
    GT_TYPE(DropableSpawnVisual, engine::Component)
public:
    static constexpr float kSpinDegreesPerSecond = 45;

    engine::Ref<engine::Transform> mainVisual;
    engine::Ref<engine::GameObject> weaponVisual;
    engine::Ref<engine::GameObject> moneyVisual;
    engine::Ref<engine::Text> quantityText;
    engine::Ref<engine::GameObject> FXVisual;

    void OnLoadItem(DroppableManager::ItemDrop kind, const std::string& itemId, int quantity);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<DropableInteractiveSpawn> dropableInteractiveSpawn_;
};
