/*
 * Wires the page's buttons and input fields to mission calls. Ending an edit stores the text in
 * taskId or paramCheck, and the report button sends that pair to ActivitySystem. Registering,
 * checking and reporting first go through Service(), which searches again whenever the kept ref is
 * empty, and do nothing useful without a service.
 */
#include "game/missions/story/MissionCurentTimeController.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/framework/dev/DevTools.h"
#include "game/missions/story/ActivitySystem.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"

GT_DEFINE_TYPE(MissionCurentTimeController, "MissionCurentTimeController") {
    t.Field("missionIdForRegister", &MissionCurentTimeController::missionIdForRegister)
        .Field("taskId", &MissionCurentTimeController::taskId)
        .Field("paramCheck", &MissionCurentTimeController::paramCheck)
        .Field("registerButton", &MissionCurentTimeController::registerButton)
        .Field("checkButton", &MissionCurentTimeController::checkButton)
        .Field("reportButton", &MissionCurentTimeController::reportButton)
        .Field("cleanButton", &MissionCurentTimeController::cleanButton)
        .Field("taskInput", &MissionCurentTimeController::taskInput)
        .Field("paramInput", &MissionCurentTimeController::paramInput);
}

void MissionCurentTimeController::Start() {
    // Drops any values set through the registered fields, so a report carries only what was
    // entered since. missionIdForRegister keeps its configured value.
    taskId.clear();
    paramCheck.clear();
    // Called only to fill _missionSystem early; a miss does no harm, because later actions search
    // again.
    Service();
    if (engine::Button* b = registerButton.Get())
        b->onClick.AddListener(this, [this] { RegisterMissionTest(); });
    if (engine::Button* b = checkButton.Get())
        b->onClick.AddListener(this, [this] { CheckCurrentMission(); });
    if (engine::Button* b = reportButton.Get()) b->onClick.AddListener(this, [this] { OnDestination(); });
    if (engine::Button* b = cleanButton.Get()) b->onClick.AddListener(this, [this] { CleanMission(); });
    if (engine::InputField* f = taskInput.Get())
        f->onEndEdit.AddListener(this, [this](const std::string& v) { taskId = v; });
    if (engine::InputField* f = paramInput.Get())
        f->onEndEdit.AddListener(this, [this](const std::string& v) { paramCheck = v; });
}

// The service of whichever gameplay scene is loaded (this page lives across loads).
MissionSystem* MissionCurentTimeController::Service() {
    if (!_missionSystem) _missionSystem = StoryService::Find();
    return _missionSystem.Get();
}

void MissionCurentTimeController::RegisterMission(const std::string& currentId) {
    MissionSystem* service = Service();
    if (!service) return;
    // Refuses a new mission until the service reports the current one completed.
    if (!service->CheckMissionCompleted()) return;
    service->RegisterMission(currentId);
    // Tells listeners that a registration was requested; the outcome of the call above is not
    // looked at.
    OnRegister.Raise(currentId);
    CheckCurrentMission();
}

void MissionCurentTimeController::RegisterMissionTest() {
    if (!missionIdForRegister.empty()) RegisterMission(missionIdForRegister);
}

void MissionCurentTimeController::CheckCurrentMission() {
    MissionSystem* service = Service();
    if (!service) {
        GT_CLOG_ERROR("No mission avaliable, let's register new mission");
        return;
    }
    const Mission* mission = service->TryGetMissionById(missionIdForRegister);
    // An id the service does not know ends the check without a log line.
    if (!mission) return;
    GT_CLOG_INFO("Register mission: ["
                 << mission->Name
                 << "] - Status: " << (service->CheckMissionCompleted() ? "Completed" : "Is Not Complete"));
    service->GetInfoCurrentMission();
}

void MissionCurentTimeController::OnDestination() {
    // Serves purely as a guard: no report is sent while there is no mission service, even if
    // ActivitySystem exists.
    if (!Service()) return;
    if (ActivitySystem* activity = ActivitySystem::Instance()) activity->OnDestination(taskId, paramCheck);
}

// Resets only the two values for the next report. The registered mission and the text shown in the
// input fields are not touched.
void MissionCurentTimeController::CleanMission() {
    taskId.clear();
    paramCheck.clear();
}

void MissionCurentTimeController::Awake() {
    // Done in Awake so that DevTools gets this component before Start wires the page.
    DevTools::Off(*this);
}
