#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/activity/GameActivityTracker.h"
#include "game/minigames/host/MinigameTypes.h"

class IMinigameManager;

// Reports every mini-game result by the game its table names: games the host creates later and
// the one already running when it starts listening (the range registers as the city loads).
class LogMinigameCallback : public engine::Component {
    GT_TYPE(LogMinigameCallback, engine::Component)
public:
    struct MinigameIDMapping {
        GT_RECORD(MinigameIDMapping)
    public:
        int RawMinigameId = 0;
        Activity_FinishMinigame::Id MapId = Activity_FinishMinigame::DANCE_STAGE;
    };
    std::vector<MinigameIDMapping> maps;

    // The first entry's game; the dance game when the id has none.
    Activity_FinishMinigame::Id GetId(int id) const;

    void Instance_OnCreateGame();
    // gameId: the game that raised the result, read when its result was first listened to.
    void CurrentGame_OnGameResultEvt(int gameId, const MinigameResult& result);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine AttachWhenReady();
    IMinigameManager* Host() const;

    engine::Ref<engine::Component> host_;
    std::vector<engine::Ref<engine::Component>> games_;
};
