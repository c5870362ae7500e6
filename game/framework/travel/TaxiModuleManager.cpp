/*
 * Keeps the taxi points' positions by number and moves the player to one of them when the travel
 * event is raised with its number. Start hooks up the event and fills the table from the
 * configured list; Travel reads only that table, so a point moved after Start is not followed.
 */
#include "game/framework/travel/TaxiModuleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(TaxiModuleManager, "TaxiModuleManager") {
    t.Field("listLocationOnMap", &TaxiModuleManager::listLocationOnMap);
}

TaxiModuleManager* TaxiModuleManager::Instance() {
    return engine::SceneSingleton<TaxiModuleManager>::Instance();
}

void TaxiModuleManager::Start() {
    // Drops listeners added before this point, so add others only after Start has run.
    OnFastTravel.Clear();
    OnFastTravel.Add(this, &TaxiModuleManager::Travel);
    ListLocationOnMap = listLocationOnMap;
    for (size_t i = 0; i < ListLocationOnMap.size(); ++i) {
        TaxiPointController* point = ListLocationOnMap[i].Get();
        if (!point) {
            GT_CLOG_WARNING("taxi point " << i << " is missing");
            continue;
        }
        // The number is the index in the list, so a missing point leaves a gap: with the middle of
        // three missing, the others stay 0 and 2.
        point->SetId(static_cast<int>(i));
        listLocation[static_cast<int>(i)] = point->PointPos();
    }
}

void TaxiModuleManager::Travel(int n) {
    auto it = listLocation.find(n);
    GT_CFAIL_IF(it == listLocation.end(), "no taxi point " << n);
    EntityManager* registry = EntityManager::Instance();
    Character* character = registry ? registry->LocalCharacter() : nullptr;
    GT_CFAIL_IF(!character, "no player to move to taxi point " << n);
    // Seated, the car would stay behind at the stand.
    GT_CFAIL_IF((character->ControlComponent() & Character::MOVE) == 0, "the player is in a vehicle");
    engine::Transform& t = character->GetTransform();
    // Only x and z come from the point: a character at height 5 sent to (10, 2, 30) lands at (10,
    // 5, 30).
    const glm::vec3 from = t.GetPosition();
    t.SetPosition({it->second.x, from.y, it->second.z});
}
