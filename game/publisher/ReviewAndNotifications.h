/*
 * Declares two components, one that drives the store review and one that posts local
 * notifications, each behind its service interface. The review side carries its progress between
 * calls in two flags, while the notification side holds only its channel configuration.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Fields.h"
#include "game/services/IInappReview.h"
#include "game/services/INotification.h"
#include "game/services/IThirdparty.h"

// The store's two-step in-app review: a request keeps a handle that one launch uses up.
class InappReviewImpl : public engine::Component, public IInappReview, public IThirdparty {
    GT_TYPE(InappReviewImpl, engine::Component)
public:
    void Initialize() override;
    void RequestInappReview(OnRequestComplete callback) override;
    void ShowInappReview() override;
    // True from a successful request until a launch flow finishes, so it is still true while a
    // launch is running.
    bool HasReviewInfo() const { return playReviewInfo_; }

private:
    engine::Routine RequestReview(OnRequestComplete callback);
    engine::Routine LaunchReview();
    // Set by Initialize or by the first request; nothing resets it.
    bool reviewManager_ = false;
    bool playReviewInfo_ = false;
};

// Local notifications on registered channels, over the platform's notification centre.
class INotificationImpl : public engine::Component, public INotification, public IThirdparty {
    GT_TYPE(INotificationImpl, engine::Component)
public:
    struct ChannelInfo {
        GT_RECORD(ChannelInfo)
    public:
        std::string id;
        std::string name;
        int importantLevel = 3;
        std::string description;
    };
    // Read in Initialize only, so entries added later are not registered unless it runs again.
    std::vector<ChannelInfo> channels;
    // Read at Initialize to register the channel and again at each send without a groupId, so it
    // should keep one value from then on.
    std::string defaultChannel = "default";

    void Initialize() override;
    void ClearAllNotifications() override;
    void CancelNotification(int id) override;
    void ScheduleOfflineNotification(int id, const std::string& title, const std::string& content,
                                     Duration delayTime) override;
    void ScheduleOfflineNotification(int id, const std::string& groupId, const std::string& title,
                                     const std::string& content, Duration delayTime) override;
    void ScheduleOfflineNotification(int id, const Notification& notification, Duration delayTime) override;
};
