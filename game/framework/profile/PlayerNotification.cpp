/*
 * Keeps the badge tree as a flat list in which a node names its parent by id, and keeps on each
 * node a count of the unseen nodes below it. The constructor counts all nodes as unseen, apart
 * from intermediary ones, and Initialize then takes off those already opened. Later changes come
 * through CheckNoti and RegisterNoti, which walk up the parents and move the counts by one.
 */
#include "game/framework/profile/PlayerNotification.h"

#include <algorithm>

GT_DEFINE_TYPE(NotificationData, "NotificationData") {
    t.Field("id", &NotificationData::id)
        .Field("idParent", &NotificationData::idParent)
        .Field("intermediary", &NotificationData::intermediary);
}

GT_DEFINE_TYPE(NotificationLibrary, "NotificationLibrary") {
    t.Field("datas", &NotificationLibrary::datas);
}

PlayerNotification::PlayerNotification(const std::vector<NotificationData>& datas) {
    NotificationsState.reserve(datas.size());
    for (const auto& d : datas) NotificationsState.emplace_back(d.id, d.idParent, d.intermediary);
    InitStack();
}

void PlayerNotification::InitStack() {
    for (const auto& n : NotificationsState) UpStack(n.idParent, n.intermediary);
}

// Say root A holds B and B holds C, none intermediary: building gives A 2 and B 1, and opening C
// then leaves A 1 and B 0. The flag passed in is the starting node's and holds for the whole walk.
void PlayerNotification::Walk(std::string id, bool intermediary, int delta) {
    // Bounded by the node count, so a cycle in bad data cannot hang the game.
    for (size_t steps = 0; !id.empty() && steps <= NotificationsState.size(); ++steps) {
        NotificationState* node = TryGetNotification(id);
        if (!node) return;
        if (!intermediary) node->UpdateStack(delta);
        id = node->idParent;
    }
}

void PlayerNotification::Initialize(const std::vector<std::string>& datasClick) {
    for (auto& n : NotificationsState) {
        if (n.isClicked || std::find(datasClick.begin(), datasClick.end(), n.id) == datasClick.end())
            continue;
        n.isClicked = true;
        DownStack(n.idParent, n.intermediary);
    }
}

void PlayerNotification::CheckNoti(const std::string& id) {
    NotificationState* n = TryGetNotification(id);
    if (!n || n->isClicked) return;
    // Set along with the walk, so that a second click returns above and does not lower the
    // ancestors twice.
    n->isClicked = true;
    DownStack(n->idParent, n->intermediary);
}

void PlayerNotification::RegisterNoti(const std::string& idNoti) {
    NotificationState* n = TryGetNotification(idNoti);
    if (!n || !n->isClicked) return;
    n->isClicked = false;
    UpStack(n->idParent, n->intermediary);
}

bool PlayerNotification::GetStateNotification(const std::string& id, int& count) const {
    count = 0;
    for (const auto& n : NotificationsState) {
        if (n.id != id) continue;
        count = n.count();
        return n.isNew();
    }
    return false;
}

NotificationState* PlayerNotification::TryGetNotification(const std::string& id) {
    for (auto& n : NotificationsState)
        if (n.id == id) return &n;
    return nullptr;
}
