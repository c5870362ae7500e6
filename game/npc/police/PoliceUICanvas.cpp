/*
 * Shows the wanted rating as a row of stars and blinks the row after a change. Start subscribes to
 * the manager's rating event; its handler switches the stars and sets animatedTime, and Tick then
 * drives the group's alpha until that time has run out. OnDestroy ends the subscription so that
 * the event does not call a destroyed canvas.
 */
#include "game/npc/police/PoliceUICanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/npc/police/PoliceManager.h"

GT_DEFINE_TYPE(PoliceUICanvas, "PoliceUICanvas") {
    t.Field("starsRating", &PoliceUICanvas::starsRating);
    t.Field("canvasGroup", &PoliceUICanvas::canvasGroup);
}

void PoliceUICanvas::Start() {
    if (!canvasGroup) canvasGroup = engine::Ref<engine::CanvasGroup>(GetGameObject().GetComponent<engine::CanvasGroup>());
    if (starsRating.size() < 5)
        GT_CLOG_WARNING("has " << starsRating.size() << " stars; the top ratings show no more than that");
    // Without a manager the stars stay hidden; no subscription to end later.
    PoliceManager* manager = PoliceManager::Instance();
    if (!manager) {
        GT_CLOG_DEBUG("no police manager; the stars stay hidden");
        return;
    }
    manager->CrimeRatingChangeEvent.AddOnce(this, &PoliceUICanvas::Instance_CrimeRatingChangeEvent);
    subscribed_ = engine::Ref<engine::Component>(manager);
}

void PoliceUICanvas::OnDestroy() {
    // Goes to the manager remembered by Start, not to the current instance. The cast gives null
    // when there was no subscription, and nothing is removed.
    if (auto* manager = dynamic_cast<PoliceManager*>(subscribed_.Get()))
        manager->CrimeRatingChangeEvent.Remove(this, &PoliceUICanvas::Instance_CrimeRatingChangeEvent);
    subscribed_ = {};
}

void PoliceUICanvas::Instance_CrimeRatingChangeEvent(CrimeRating rating) {
    for (auto& star : starsRating)
        if (engine::GameObject* go = star.Get()) go->SetActive(false);
    // A rating with value 2 lights three stars, indices 0 to 2; a shorter list lights as many as
    // it has.
    const int shown = static_cast<int>(rating) + 1;
    for (int i = 0; i < shown && i < static_cast<int>(starsRating.size()); ++i)
        if (engine::GameObject* go = starsRating[static_cast<size_t>(i)].Get()) go->SetActive(true);
    animatedTime = kBlinkSeconds;
}

void PoliceUICanvas::Update() { Tick(engine::Time::DeltaTime()); }

void PoliceUICanvas::Tick(float dt) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (animatedTime > 0) animatedTime -= dt;
    // Alpha is forced back to 1 at the end, so a blink cannot leave the stars hidden.
    if (animatedTime <= 0) {
        if (group) group->alpha = 1;
        animatedTime = 0;
        return;
    }
    if (checkTime > 0) {
        checkTime -= dt;
        if (group) group->alpha = 1;
    }
    // Overrides the alpha of 1 set just above, for this call only. With calls of 0.25 s the
    // interval goes from 0.5 to 0.25 to 0, so every second call hides the stars.
    if (checkTime <= 0) {
        if (group) group->alpha = 0;
        checkTime = kBlinkInterval;
    }
}
