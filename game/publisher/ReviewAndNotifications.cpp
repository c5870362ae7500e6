/*
 * Runs the in-app review as two coroutines over the review SDK and passes local notifications on
 * to the notification SDK. A successful request sets playReviewInfo_, which ShowInappReview needs
 * before it starts a launch, and the launch clears it once its flow has finished. Notification
 * channels are registered in Initialize, and scheduling ends in a Send call that takes an absolute
 * time, not a delay.
 */
#include "game/publisher/ReviewAndNotifications.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SdkStandIns.h"

GT_DEFINE_TYPE(InappReviewImpl, "InappReviewImpl") {}
GT_DEFINE_TYPE(INotificationImpl::ChannelInfo, "INotificationImpl.ChannelInfo") {
    t.Field("id", &INotificationImpl::ChannelInfo::id)
        .Field("name", &INotificationImpl::ChannelInfo::name)
        .Field("importantLevel", &INotificationImpl::ChannelInfo::importantLevel)
        .Field("description", &INotificationImpl::ChannelInfo::description);
}
GT_DEFINE_TYPE(INotificationImpl, "INotificationImpl") {
    t.Field("channels", &INotificationImpl::channels).Field("defaultChannel", &INotificationImpl::defaultChannel);
}

namespace sdk = engine::sdk;

void InappReviewImpl::Initialize() {
    GT_CLOG_INFO("Initialize inapp review!");
    reviewManager_ = true;
}

void InappReviewImpl::RequestInappReview(OnRequestComplete callback) {
    GT_CLOG_INFO("Request in app review called!");
    StartRoutine(RequestReview(std::move(callback)));
    GT_CLOG_INFO("Request in app review called 2!");
}

void InappReviewImpl::ShowInappReview() {
    if (!playReviewInfo_) {
        GT_CLOG_INFO("the review info is not ready yet: request a review first");
        return;
    }
    StartRoutine(LaunchReview());
}

engine::Routine InappReviewImpl::RequestReview(OnRequestComplete callback) {
    GT_CLOG_INFO("Begin inapp review");
    // reviewManager_ is a plain flag here, so a request made before Initialize sets it and carries
    // on.
    if (!reviewManager_) {
        GT_CLOG_INFO("Review manager is null, request a new one!");
        reviewManager_ = true;
    }
    GT_CLOG_INFO("Request review flow");
    // The SDK callback copies both shared pointers, so it can still write its result if it fires
    // after this coroutine's frame is gone.
    auto result = std::make_shared<std::pair<bool, std::string>>();
    auto finished = std::make_shared<bool>(false);
    sdk::ReviewSdk::RequestReviewFlow([result, finished](bool ok, std::string error) {
        *result = {ok, std::move(error)};
        *finished = true;
    });
    auto done = [finished] { return *finished; };
    co_await engine::WaitUntil(done);
    bool outcome = result->first;
    if (!outcome) {
        GT_CLOG_WARNING("An error with in app review: " << result->second);
    } else {
        GT_CLOG_INFO("Getting result!");
        // Set before the callback runs, so a callback that calls ShowInappReview straight away
        // gets past its check.
        playReviewInfo_ = true;
        GT_CLOG_INFO("Invoke callbacks!");
    }
    // Runs on failure too, with false; the error text goes only to the log.
    if (callback) callback(outcome);
}

engine::Routine InappReviewImpl::LaunchReview() {
    GT_CLOG_INFO("show inapp review");
    auto result = std::make_shared<std::pair<bool, std::string>>();
    auto finished = std::make_shared<bool>(false);
    sdk::ReviewSdk::LaunchReviewFlow([result, finished](bool ok, std::string code) {
        *result = {ok, std::move(code)};
        *finished = true;
    });
    auto done = [finished] { return *finished; };
    co_await engine::WaitUntil(done);
    // Cleared whether the launch succeeded or not, so a failed one also needs a new request before
    // the next show.
    playReviewInfo_ = false;
    GT_CLOG_INFO("review flow result: " << result->second);
    if (!result->first) co_return;
    co_await engine::WaitForFrame();
    GT_CLOG_INFO("end");
}

void INotificationImpl::Initialize() {
    GT_CLOG_INFO("Initialize notification");
    for (const auto& c : channels) sdk::NotificationSdk::RegisterChannel(c.id, c.name, c.description, c.importantLevel);
    // Registered under the id that the overload without a groupId sends on, so those notifications
    // have a channel even when the configured list is empty.
    sdk::NotificationSdk::RegisterChannel(defaultChannel, "Default", "Ingame Notifications", 3);
}

void INotificationImpl::ClearAllNotifications() {
    sdk::NotificationSdk::CancelAll();
}

void INotificationImpl::CancelNotification(int id) {
    sdk::NotificationSdk::Cancel(id);
}

void INotificationImpl::ScheduleOfflineNotification(int id, const std::string& title, const std::string& content,
                                                    Duration delayTime) {
    ScheduleOfflineNotification(id, defaultChannel, title, content, delayTime);
}

void INotificationImpl::ScheduleOfflineNotification(int id, const std::string& groupId, const std::string& title,
                                                    const std::string& content, Duration delayTime) {
    // The delay becomes a point in time in microseconds: with the local clock at 1,000,000 and a
    // delay of 2 seconds, Send gets 3,000,000. The two empty braces leave both icon ids at their
    // default.
    sdk::NotificationSdk::Send({id, groupId, title, content, {}, {},
                                engine::Time::LocalClockMicros() +
                                    std::chrono::duration_cast<std::chrono::microseconds>(delayTime).count()});
}

void INotificationImpl::ScheduleOfflineNotification(int id, const Notification& n, Duration delayTime) {
    GT_CLOG_INFO("Schedule an offline notification: " << n.title);
    // The groupId is passed on as it is; an empty one is not replaced by defaultChannel.
    sdk::NotificationSdk::Send({id, n.groupId, n.title, n.content, n.smallIconId, n.largeIconId,
                                engine::Time::LocalClockMicros() +
                                    std::chrono::duration_cast<std::chrono::microseconds>(delayTime).count()});
}
