/*
 * Reports mini-game results under a mapped id. Start launches a routine that waits for the host,
 * subscribes to its creation event and then calls the handler once itself. That handler hooks the
 * result event of the current game, and CurrentGame_OnGameResultEvt maps the raw id and sends the
 * record. host_ and games_ remember what has been hooked.
 */
#include "game/analytics/LogMinigameCallback.h"

#include <functional>
#include <string>

#include "game/analytics/LogSources.h"
#include "game/minigames/host/IMinigameApplication.h"
#include "game/minigames/host/IMinigameManager.h"

GT_DEFINE_TYPE(LogMinigameCallback::MinigameIDMapping, "LogMinigameCallback.MinigameIDMapping") {
    t.Field("RawMinigameId", &LogMinigameCallback::MinigameIDMapping::RawMinigameId)
        .Field("MapId", &LogMinigameCallback::MinigameIDMapping::MapId);
}
GT_DEFINE_TYPE(LogMinigameCallback, "LogMinigameCallback") {
    t.Field("maps", &LogMinigameCallback::maps);
}

void LogMinigameCallback::Awake() {
    analytics::WarnDuplicateKeys(
        *this, maps, [](const MinigameIDMapping& m) { return std::to_string(m.RawMinigameId); }, "maps");
}

void LogMinigameCallback::Start() {
    StartRoutine(AttachWhenReady());
}

engine::Routine LogMinigameCallback::AttachWhenReady() {
    // The host may appear after this component starts, so neither has to be loaded first.
    co_await engine::WaitUntil([] { return IMinigameManager::Instance() != nullptr; });
    IMinigameManager* host = IMinigameManager::Instance();
    // Held as a component because that is what the reference can track; Host() casts it back and
    // gives null once it is gone.
    host_ = dynamic_cast<engine::Component*>(host);
    host->OnCreateGame().Add(this, &LogMinigameCallback::Instance_OnCreateGame);
    // A game may have registered before anyone listened.
    Instance_OnCreateGame();
}

IMinigameManager* LogMinigameCallback::Host() const {
    return dynamic_cast<IMinigameManager*>(host_.Get());
}

void LogMinigameCallback::OnDestroy() {
    if (IMinigameManager* host = Host()) host->OnCreateGame().Remove(this, &LogMinigameCallback::Instance_OnCreateGame);
}

void LogMinigameCallback::Instance_OnCreateGame() {
    IMinigameManager* host = Host();
    IMinigameApplication* game = host ? host->CurrentGame() : nullptr;
    auto* object = dynamic_cast<engine::Component*>(game);
    // One test covers three cases, since a dynamic_cast of null is null: no host, no current game,
    // or a game that is not a component.
    if (!object) return;
    std::erase_if(games_, [](const engine::Ref<engine::Component>& g) { return !g.Get(); });
    // The same game can come both from the direct call and from the event; a second hook would
    // report each result twice.
    for (const auto& g : games_)
        if (g.Get() == object) return;
    games_.emplace_back(object);
    // The host's current game may be another one (or none) by the time a result comes.
    const int gameId = game->Id();
    // A plain member handler would get the result alone; the lambda adds the id it captured.
    game->OnGameResultEvt().Add(this, std::function<void(MinigameResult)>([this, gameId](MinigameResult result) {
                                    CurrentGame_OnGameResultEvt(gameId, result);
                                }));
}

Activity_FinishMinigame::Id LogMinigameCallback::GetId(int id) const {
    // The fallback gives no warning, so a game without a row is counted as the dance game.
    for (const MinigameIDMapping& m : maps)
        if (m.RawMinigameId == id) return m.MapId;
    return Activity_FinishMinigame::DANCE_STAGE;
}

void LogMinigameCallback::CurrentGame_OnGameResultEvt(int gameId, const MinigameResult& result) {
    GameActivityTracker::CallEvent(Activity_FinishMinigame{GetId(gameId), result.Score, result.MoneyEarned, result.IsWin});
}
