#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class UIGameReview;

// Re-schedules the retention notifications at every start, each afterDays after this launch.
class IngameNotificationHandler : public engine::Component {
    GT_TYPE(IngameNotificationHandler, engine::Component)
public:
    struct NotifyElement {
        GT_RECORD(NotifyElement)
    public:
        int id = 0;
        std::string title;
        std::string text;
        int afterDays = 1;
    };
    std::vector<NotifyElement> retentionNotifications;

protected:
    void Start() override;

private:
    engine::Routine SetupNotifications();
};

// Opens the rating dialog 3 s after the gameplay tutorial is completed; only a 5-star rating
// asks the store for its review. The tutorial's completion comes through StoryMissionHooks.
class IngameReviewHandler : public engine::Component {
    GT_TYPE(IngameReviewHandler, engine::Component)
public:
    engine::Ref<UIGameReview> gameReview;

    static constexpr float DelaySeconds = 3;
    void ShowReview();
    void OnGameReviewSend(int starCount);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnTutorialCompleted();
    engine::Routine OpenAfterDelay();
    engine::Event<>* tutorialEvent_ = nullptr;
    engine::Event<>::Token token_ = 0;
};
