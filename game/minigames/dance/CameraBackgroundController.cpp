/*
 * Builds one virtual camera object per DataCam entry plus one for the winner, and cuts between
 * them by switching objects on and off. Init must run first: it fills dicCam, keyed by position in
 * dataCams, and turns on camera 0. SwitchFollowIndexs and SwitchRandomCam share listRandomIndex as
 * a queue whose front is the camera to cut to, and both cut through SwitchCamByIndex, which keeps
 * currentIdCam in step.
 */
#include "game/minigames/dance/CameraBackgroundController.h"

#include "engine/cinema/VirtualCameraBase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

GT_DEFINE_TYPE(DataCam, "DataCam") {
    t.Field("Position", &DataCam::Position);
    t.Field("follower", &DataCam::follower);
    t.Field("lookAt", &DataCam::lookAt);
}

GT_DEFINE_TYPE(CameraBackgroundController, "CameraBackgroundController") {
    t.Field("priority", &CameraBackgroundController::priority);
    t.Field("newCamTemplate", &CameraBackgroundController::newCamTemplate);
    t.Field("camWinner", &CameraBackgroundController::camWinner);
    t.Field("dataCams", &CameraBackgroundController::dataCams);
}

engine::GameObject* CameraBackgroundController::MakeCam(const DataCam& data, int camPriority) {
    engine::GameObject* cam = engine::Instantiate(newCamTemplate, &GetTransform());
    GT_CFAIL_IF_V(!cam, nullptr, "newCamTemplate '" << newCamTemplate.address << "' did not instantiate");
    cam->GetTransform().SetLocalPosition(data.Position);
    if (auto* v = cam->GetComponent<engine::VirtualCameraBase>()) {
        v->lookAt = data.lookAt;
        v->follow = data.follower;
        v->priority = camPriority;
    }
    // Left off, so a new camera takes no part until a switch or TurnOnWinCam turns it on.
    cam->SetActive(false);
    return cam;
}

void CameraBackgroundController::Init() {
    for (auto& [index, cam] : dicCam)
        if (engine::GameObject* go = cam.Get()) engine::World::Destroy(go);
    dicCam.clear();
    listRandomIndex.clear();
    currentIdCam = 0;
    for (size_t i = 0; i < dataCams.size(); ++i)
        if (engine::GameObject* cam = MakeCam(dataCams[i], priority)) dicCam[static_cast<int>(i)] = cam;
    SwitchCamByIndex(0);
    // One step above the others' priority, 21 against 20 by default, since TurnOnWinCam does not
    // switch the current camera off.
    winCam = MakeCam(camWinner, priority + 1);
}

void CameraBackgroundController::SwitchCamByIndex(int index) {
    auto next = dicCam.find(index);
    // An unknown index changes nothing and the current camera stays on; an index is missing when
    // its copy failed to instantiate.
    if (next == dicCam.end()) return;
    auto current = dicCam.find(currentIdCam);
    if (current != dicCam.end())
        if (engine::GameObject* go = current->second.Get(); go && go->ActiveSelf()) go->SetActive(false);
    currentIdCam = index;
    if (engine::GameObject* go = next->second.Get(); go && !go->ActiveSelf()) go->SetActive(true);
}

void CameraBackgroundController::SwitchFollowIndexs() {
    if (listRandomIndex.empty()) {
        for (const auto& [index, cam] : dicCam) listRandomIndex.push_back(index);
    } else {
        // With cameras 0, 1 and 2, successive calls show 0, 1 and 2; the next empties the list and
        // makes no cut, and the one after refills it.
        listRandomIndex.erase(listRandomIndex.begin());
    }
    if (!listRandomIndex.empty()) SwitchCamByIndex(listRandomIndex.front());
}

void CameraBackgroundController::SwitchRandomCam() {
    if (listRandomIndex.empty()) {
        for (const auto& [index, cam] : dicCam) listRandomIndex.push_back(index);
        engine::RandomGenerator rng(engine::Random::Generator().NextBits());
        for (int k = static_cast<int>(listRandomIndex.size()) - 1; k >= 1; --k)
            std::swap(listRandomIndex[k], listRandomIndex[rng.Range(0, k + 1)]);
    } else {
        listRandomIndex.erase(listRandomIndex.begin());
    }
    if (!listRandomIndex.empty()) SwitchCamByIndex(listRandomIndex.front());
}

void CameraBackgroundController::TurnOnWinCam() {
    if (engine::GameObject* go = winCam.Get()) go->SetActive(true);
}
