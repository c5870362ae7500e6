/*
 * Declares the list controller that joins a row template and its list object to the refresh,
 * active and close buttons and to three texts for one mission's id, name and description. Other
 * code subscribes to OnActiveMission, an event without arguments, so a listener must learn the
 * mission some other way.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class DataMissionUIController;
class MissionUIController;
namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The list of story missions: choose one, then start it with the active button.
class MissionUIController : public engine::Component {
    GT_TYPE(MissionUIController, engine::Component)
public:
    static constexpr int kPreMadeRows = 5;

    engine::Ref<engine::Button> refrestBtn;
    engine::Ref<engine::Button> activeMissionBtn;
    engine::Ref<engine::Button> closeMissionBtn;
    engine::Ref<engine::Text> missionCurrentActived;
    engine::Ref<engine::GameObject> listAvaliableMissions;
    engine::Ref<engine::GameObject> missionRowTemplate;
    engine::Ref<engine::Text> idMission;
    engine::Ref<engine::Text> nameMission;
    engine::Ref<engine::Text> descriptionMission;
    engine::Ref<DataMissionUIController> dataMissionUIController;

    engine::Event<> OnActiveMission;

    void LoadInforMission(const std::string& id, const std::string& name, const std::string& des);
    void Refrest();
    void ActiveChosenMission();
    // Drops the listeners of every subscriber at once, so whoever still needs the event must add
    // itself again.
    void CleanEventForUI() { OnActiveMission.Clear(); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
};
