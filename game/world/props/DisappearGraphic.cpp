/*
 * Leaves the broken prop visible for a set delay, then hides its graphic and reports completion.
 * ResetGraphic shows it again for the next use.
 */
#include "game/world/props/DisappearGraphic.h"

GT_DEFINE_TYPE(DisappearGraphic, "DisappearGraphic") {
    t.Field("targetGraphic", &DisappearGraphic::targetGraphic)
        .Field("waitBeforeDestroyed", &DisappearGraphic::waitBeforeDestroyed);
}

void DisappearGraphic::InitializeDestroyAnimation(const glm::vec3&, std::function<void()> onComplete) {
    StartRoutine(Vanish(std::move(onComplete)));
}

// The callback is taken by value so that it lives in the coroutine across the wait.
engine::Routine DisappearGraphic::Vanish(std::function<void()> onComplete) {
    co_await engine::WaitForSeconds(waitBeforeDestroyed);
    if (engine::GameObject* g = targetGraphic.Get()) g->SetActive(false);
    if (onComplete) onComplete();
}

void DisappearGraphic::ResetGraphic() {
    if (engine::GameObject* g = targetGraphic.Get()) g->SetActive(true);
}
