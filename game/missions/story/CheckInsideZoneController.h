/*
 * Holds one zone's target, task and value, and leads solid collisions and trigger entries to the
 * same handler, Touched. Listeners attach to two events that are cleared separately.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/missions/story/MapMissionTypes.h"

namespace engine {
class GameObject;
}

// One task zone of a map chain; a zone tagged "Bot" is done when something runs into it.
class CheckInsideZoneController : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(CheckInsideZoneController, engine::Component)
public:
    static constexpr const char* kClearValue = "CLEAR";

    engine::Ref<engine::GameObject> point;
    KindOfTarget targetActiveZone = KindOfTarget::Nothing;
    KindOfTask task = KindOfTask::NOTHING;
    std::string idTask;
    bool isDone = false;
    std::string valueForTask;

    engine::Event<const std::string&, const std::string&> OnInsideZoneDone;
    engine::Event<> OnTaskDone;

    void SetValueForTask(const std::string& value);
    // Listeners of OnTaskDone survive this; they go with CleanEventForTaskUI.
    void CleanEvent() { OnInsideZoneDone.Clear(); }
    void CleanEventForTaskUI() { OnTaskDone.Clear(); }

    // Neither override looks at what it hit, and Touched gets no argument, so it cannot tell the
    // two kinds of contact apart.
    void OnCollisionEnter(const engine::Collision&) override { Touched(); }
    void OnTriggerEnter(engine::Collider&) override { Touched(); }

protected:
    // Enabling the zone again makes it unfinished, with its listeners still attached.
    void OnEnable() override { isDone = false; }

private:
    void Touched();
};
