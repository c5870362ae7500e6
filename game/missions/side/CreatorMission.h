#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "game/missions/side/ISystemOfMission.h"

// The tracker factory: whenever the side-mission service makes a task active, it places a copy of
// the template mapped to the task's kind under its own object and hands it the task. Trackers end
// themselves; the factory keeps no list of them.
class CreatorMission : public engine::Component {
    GT_TYPE(CreatorMission, engine::Component)
public:
    struct Element {
        GT_RECORD(Element)
    public:
        std::string typeName;  // "MissionCore.KillTargetTask"
        engine::TemplateRef template_;
    };

    // Every tracker; Init comes once, right after its object is made, with the task to play.
    class ITracker {
    public:
        virtual ~ITracker() = default;
        virtual void Init(const MissionCore::TaskPtr& task) = 0;
    };

    std::vector<Element> elements;

    void CreateTask(const MissionCore::TaskPtr& task, int index, MissionCore::ITaskOfMission::Status t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();

    std::map<MissionCore::TaskKind, engine::TemplateRef> templateMapping;
    engine::Ref<MissionCore::ISystemOfMission> service_;
};
