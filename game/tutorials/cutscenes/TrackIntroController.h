#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tutorials/cutscenes/IDestinationIntro.h"

class DestinationController;

namespace engine {
class DollyCart;
class VirtualCamera;
}

// A track intro: under the fade, a virtual camera flies along a smooth dolly path for
// totalTimer seconds while the distance bands follow it, then ends endTimer later.
class TrackIntroController : public engine::Component, public IDestinationIntro {
    GT_TYPE(TrackIntroController, engine::Component)
public:
    // The destination's crowd: streamed against the flying camera's target while the intro runs.
    engine::Ref<DestinationController> host;
    std::string destinationID;
    engine::Ref<engine::VirtualCamera> virtualCamera;
    float introTimer = 1;
    float totalTimer = 4;
    float endTimer = 1;
    engine::Ref<engine::DollyCart> trackDollyController;
    float currentTimer = 0;
    float currentEndTimer = 0;
    float currentIntroTimer = 0;
    bool onIntro = false;
    bool isOnSequence = false;
    int totalPoint = 0;

    const std::string& DestinationID() const override { return destinationID; }
    void PlayIntro(bool onSequence) override;
    void UpdateTime(float deltaTime, const std::function<void()>& OnEnd) override;
    void Reset() override;
    bool CanRun(std::string& reason) const override;
    bool IsRunning() const override { return onIntro; }

    void SetupTarget(engine::Transform* Target);

protected:
    void Start() override;

private:
    void ShowCamera(bool shown);
    void HoldCrowd(bool held);
    bool introPending_ = false;
    bool flying_ = false;
    bool endPending_ = false;
};
