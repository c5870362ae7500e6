#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Keeps play behind a blocking screen while the device is offline, when remote configuration asks
// for online sessions. Checks fall due on a game-time timer and are evaluated after a grace wait in
// real time; the screen changes only when the state does.
class IngameForceOnlineHandler : public engine::Component {
    GT_TYPE(IngameForceOnlineHandler, engine::Component)
public:
    struct PageCheck {
        GT_RECORD(PageCheck)
    public:
        std::string url;
        bool checkSuccess = false;
    };

    float checkIntervalWhenOnline = 15;
    float checkIntervalWhenOffline = 5;
    bool flagCheck = false;
    bool hasInternet = true;
    float forceOnlineCheckTimeOut = 2;
    std::vector<PageCheck> pageChecks;
    engine::Ref<engine::GameObject> forceOnlineCanvas;
    bool forceOffline = false;
    std::vector<float> intervalsWhenOnline{5, 10, 20, 40, 80};
    int repeatCounter = 0;
    float timer = 0;

    bool HasInternet() const { return hasInternet; }
    void ResetTimer();
    // Asks pageChecks[page]'s address for a 200 within maxTimeOut seconds of real time. The gate
    // does not start it; a caller may, before the grace wait.
    engine::Routine CheckPage(std::size_t page, float maxTimeOut);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine Gate();
    void Evaluate();
    void ShowScreen(bool shown);
    float OnlineInterval() const { return intervalsWhenOnline.empty() ? 5 : intervalsWhenOnline[0]; }
};
