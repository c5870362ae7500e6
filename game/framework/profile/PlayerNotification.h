#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"

// New-item badges: a tree of badge definitions and the counts of unseen nodes below each node.
// The progress manager owns the one tree of the game; badge buttons read it.

struct NotificationData {
    GT_RECORD(NotificationData)
public:
    std::string id;
    // Empty for a root.
    std::string idParent;
    // Its own state never counts for its ancestors.
    bool intermediary = false;
};

class NotificationLibrary : public engine::Asset {
    GT_TYPE(NotificationLibrary, engine::Asset)
public:
    std::vector<NotificationData> datas;
};

class NotificationState {
public:
    NotificationState(std::string id_, std::string idParent_, bool intermediary_)
        : id(std::move(id_)), idParent(std::move(idParent_)), intermediary(intermediary_) {}

    std::string id;
    bool isClicked = false;
    // Unseen counting nodes below this one.
    int stack = 0;
    std::string idParent;
    bool intermediary = false;

    const std::string& ID() const { return id; }
    bool IsClicked() const { return isClicked; }
    bool isNew() const { return !isClicked || stack > 0; }
    int count() const { return stack < 2 ? 1 : stack; }
    void SetClicked(bool clicked) { isClicked = clicked; }
    void UpdateStack(int value) { stack += value; }
};

// The library must be a forest (unique ids, no cycles); a parent id that names no node ends a walk.
class PlayerNotification {
public:
    PlayerNotification() = default;
    explicit PlayerNotification(const std::vector<NotificationData>& datas);

    std::vector<NotificationState> NotificationsState;

    void Initialize(const std::vector<std::string>& datasClick);
    void CheckNoti(const std::string& id);
    void RegisterNoti(const std::string& idNoti);
    // count = the node's count (0 when there is no such node); the result is whether it is new.
    bool GetStateNotification(const std::string& id, int& count) const;
    NotificationState* TryGetNotification(const std::string& id);

    void InitStack();
    void UpStack(const std::string& id, bool intermediary) { Walk(id, intermediary, +1); }
    void DownStack(const std::string& id, bool intermediary) { Walk(id, intermediary, -1); }

private:
    void Walk(std::string id, bool intermediary, int delta);
};
