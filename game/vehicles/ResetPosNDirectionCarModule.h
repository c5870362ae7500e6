#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class CharacterControlEntity;
class ListPointForAntiStuckManager;
namespace engine {
class Transform;
}

// The car HUD's reset button for a new player: puts a stuck car on the nearest point of the
// scene's street route, facing along it, then rests for timeToCountDown seconds of physics steps.
class ResetPosNDirectionCarModule : public engine::Component {
    GT_TYPE(ResetPosNDirectionCarModule, engine::Component)
public:
    // The desktop key that presses the button.
    static constexpr const char* kResetKey = "ResetCar";
    // Whether a cutscene plays; installed by the cutscene library, false while none exists.
    static inline std::function<bool()> IsCutscenePlaying;

    engine::Ref<engine::GameObject> uiForThisModule;
    engine::Ref<engine::Button> resetBtn;
    engine::Ref<engine::Image> coolDown;
    engine::Ref<engine::GameObject> holyRing;
    float timeToCountDown = 0;
    engine::Ref<CharacterControlEntity> player;
    bool isReseting = false;
    float currentTime = 0;
    engine::Ref<ListPointForAntiStuckManager> pointsManager;

    void OnClickReset();
    // The seat's transform while the player sits in a vehicle; null otherwise.
    engine::Transform* CurrentCar() const;
    bool ShowCondition() const;
    // One physics step of visibility and cool-down.
    void Step(float dt);
    // Moves the car onto the route; false (car untouched) when the route has no segment.
    static bool PlaceOnRoute(engine::Transform& car, const ListPointForAntiStuckManager& route);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Routine StartModule();
    engine::Routine ResetRoutine();
    void SetVisible(bool visible);

    bool searchedRoute_ = false;
    bool warnedRoute_ = false;
};
