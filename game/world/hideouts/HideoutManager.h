#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Character;
class HideoutPointController;

// The city's hideouts: switched on once the main-menu tutorial is done, and the spawn point the
// player is moved to when the gameplay scene starts.
class HideoutManager : public engine::Component {
    GT_TYPE(HideoutManager, engine::Component)
public:
    std::vector<engine::Ref<HideoutPointController>> hideoutPoints;
    engine::RoutineHandle initRoutine;

    static HideoutManager* Instance();

    void Initialize();
    // Moves the local character to the nearest hideout's spawn point; nothing without a
    // character or a hideout.
    void Teleport();
    glm::vec3 GetPosSpawnNear() const;
    // The nearest hideout's spawn point from `from`, in list order on ties; none without hideouts.
    std::optional<glm::vec3> NearestSpawn(const glm::vec3& from) const;
    void SetStatusHideoutPoints(bool value);
    // Through the character's motor, so physics does not put it back.
    static void PlaceCharacter(Character& character, const glm::vec3& position, const glm::quat& rotation);

private:
    engine::Routine InitRoutine();
};
