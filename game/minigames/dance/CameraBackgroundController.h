/*
 * Declares the controller that holds the dance cameras and the queue that orders the cuts.
 */
#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/minigames/dance/DataCam.h"

// The dancer's cameras: cuts through them in order, and a winner's camera for the end.
class CameraBackgroundController : public engine::Component {
    GT_TYPE(CameraBackgroundController, engine::Component)
public:
    int priority = 20;
    engine::TemplateRef newCamTemplate;
    DataCam camWinner;
    std::vector<DataCam> dataCams;
    // Keyed by index in dataCams; the map is sorted, so refilling the queue starts from ascending
    // indexes.
    std::map<int, engine::Ref<engine::GameObject>> dicCam;
    engine::Ref<engine::GameObject> winCam;
    int currentIdCam = 0;
    // Shared by SwitchFollowIndexs and SwitchRandomCam, so either one carries on through the order
    // the other left.
    std::vector<int> listRandomIndex;

    void Init();
    void SwitchCamByIndex(int index);
    void SwitchFollowIndexs();
    void SwitchRandomCam();
    void TurnOnWinCam();

private:
    engine::GameObject* MakeCam(const DataCam& data, int camPriority);
};
