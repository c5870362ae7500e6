/*
 * Schedules reminder notifications and leads a finished tutorial to the store's review prompt. The
 * notification part waits for its service, then replaces the entries it knows by id. The review
 * part subscribes to the tutorial event, opens the rating dialog after a delay, and receives the
 * star count back through the callback it placed on the dialog.
 */
#include "game/activity/RetentionAndReview.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/StoryMissionHooks.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/UIGameReview.h"

GT_DEFINE_TYPE(IngameNotificationHandler::NotifyElement, "IngameNotificationHandler.NotifyElement") {
    t.Field("id", &IngameNotificationHandler::NotifyElement::id)
        .Field("title", &IngameNotificationHandler::NotifyElement::title)
        .Field("text", &IngameNotificationHandler::NotifyElement::text)
        .Field("afterDays", &IngameNotificationHandler::NotifyElement::afterDays);
}
GT_DEFINE_TYPE(IngameNotificationHandler, "IngameNotificationHandler") {
    t.Field("retentionNotifications", &IngameNotificationHandler::retentionNotifications);
}
GT_DEFINE_TYPE(IngameReviewHandler, "IngameReviewHandler") {
    t.Field("gameReview", &IngameReviewHandler::gameReview);
}

void IngameNotificationHandler::Start() {
    engine::World::DontDestroyOnLoad(&GetGameObject());
    StartRoutine(SetupNotifications());
}

engine::Routine IngameNotificationHandler::SetupNotifications() {
    GT_CLOG_INFO("Try setup new notifications");
    co_await engine::WaitUntil([] { return ThirdPartyPlugin::Notification() != nullptr; });
    GT_CLOG_INFO("Notification is not null currently");
    INotification* n = ThirdPartyPlugin::Notification();
    // Cancelling is a pass of its own: in a single loop, a second entry with the same id would
    // cancel what the first had just scheduled. Only ids in the current list are cancelled. An
    // entry with afterDays 3 is due 72 hours from now.
    for (const auto& e : retentionNotifications) n->CancelNotification(e.id);
    for (const auto& e : retentionNotifications)
        n->ScheduleOfflineNotification(e.id, e.title, e.text, std::chrono::hours(24) * e.afterDays);
}

void IngameReviewHandler::Start() {
    if (!gameReview)
        if (engine::World* w = engine::World::Current()) gameReview = w->FindObjectOfType<UIGameReview>(true);
    if (UIGameReview* dialog = gameReview.Get()) {
        // The callback holds a Ref instead of this, so a rating sent after the handler is gone
        // does nothing.
        engine::Ref<IngameReviewHandler> self(this);
        dialog->OnGameReviewSend = [self](int stars) {
            if (IngameReviewHandler* me = self.Get()) me->OnGameReviewSend(stars);
        };
    } else {
        GT_CLOG_WARNING("no rating dialog in the loaded scenes; the review prompt is off");
    }
    // The hook may be unset or may return null; then the handler has no subscription and the
    // dialog opens only through a direct call to ShowReview.
    tutorialEvent_ = StoryMissionHooks::tutorialCompleted ? StoryMissionHooks::tutorialCompleted() : nullptr;
    if (tutorialEvent_) token_ = tutorialEvent_->Add(this, [this] { OnTutorialCompleted(); });
}

// Asks the hook for the event again and compares addresses before using the stored pointer, which
// could dangle if the service had been destroyed or replaced.
void IngameReviewHandler::OnDestroy() {
    // The event belongs to a service that may outlive this handler.
    if (tutorialEvent_ && StoryMissionHooks::tutorialCompleted &&
        StoryMissionHooks::tutorialCompleted() == tutorialEvent_)
        tutorialEvent_->Remove(token_);
    tutorialEvent_ = nullptr;
}

void IngameReviewHandler::OnTutorialCompleted() {
    StartRoutine(OpenAfterDelay());
}

engine::Routine IngameReviewHandler::OpenAfterDelay() {
    co_await engine::WaitForSeconds(DelaySeconds);
    ShowReview();
}

void IngameReviewHandler::ShowReview() {
    if (UIGameReview* dialog = gameReview.Get()) dialog->ActiveGameReview();
}

void IngameReviewHandler::OnGameReviewSend(int starCount) {
    if (starCount != 5) {
        GT_CLOG_INFO("Dont do anything!!!!!");
        return;
    }
    IInappReview* review = ThirdPartyPlugin::InappReview();
    GT_CLOG_INFO("review service missing: " << (review ? "False" : "True"));
    if (!review) return;
    // The answer may come later, so the callback looks the service up again instead of keeping the
    // pointer. A refused request ends here without a prompt.
    review->RequestInappReview([](bool ok) {
        if (!ok) return;
        if (IInappReview* r = ThirdPartyPlugin::InappReview()) r->ShowInappReview();
    });
}
