#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/tutorials/cutscenes/IDestinationIntro.h"

namespace engine {
class TimelinePlayer;
}

// A timeline intro: shows a staged scene under the fade, plays its timeline after introTimer
// and ends endTimer after the timeline stops.
class DirectorIntroController : public engine::Component, public IDestinationIntro {
    GT_TYPE(DirectorIntroController, engine::Component)
public:
    engine::Ref<engine::GameObject> mainObject;
    std::string targetID;
    std::string destinationID;
    engine::Ref<engine::TimelinePlayer> director;
    float introTimer = 1;
    float endTimer = 1;
    float currentIntroTimer = 0;
    float currentEndTimer = 0;
    engine::Ref<engine::GameObject> targetObject;
    bool onIntro = false;
    bool isOnSequence = false;

    const std::string& DestinationID() const override { return destinationID; }
    void PlayIntro(bool onSequence) override;
    void UpdateTime(float deltaTime, const std::function<void()>& OnEnd) override;
    void Reset() override;
    bool CanRun(std::string& reason) const override;
    bool IsRunning() const override { return onIntro; }

    void Director_stopped(engine::TimelinePlayer* player);

protected:
    void Start() override;

private:
    engine::Routine StartBody();
    void ShowStaged(bool shown);
    // Countdowns elapse once they reach 0 or below, so a timer of 0 ends on the next frame.
    bool introPending_ = false;
    bool endPending_ = false;
};
