#pragma once
#include <chrono>
#include <string>

// Local notifications scheduled on the device's clock.
class INotification {
public:
    struct Notification {
        std::string groupId;  // the channel id
        std::string title;
        std::string content;
        std::string smallIconId;
        std::string largeIconId;
    };
    using Duration = std::chrono::seconds;

    virtual ~INotification() = default;
    virtual void ClearAllNotifications() = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void ScheduleOfflineNotification(int id, const std::string& title, const std::string& content,
                                             Duration delayTime) = 0;
    virtual void ScheduleOfflineNotification(int id, const std::string& groupId, const std::string& title,
                                             const std::string& content, Duration delayTime) = 0;
    virtual void ScheduleOfflineNotification(int id, const Notification& notification,
                                             Duration delayTime) = 0;
};

// [days.]hh:mm:ss, the days only when not zero; negative spans get a leading "-".
std::string DurationText(INotification::Duration duration);
