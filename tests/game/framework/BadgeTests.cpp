/*
 * Checks the tree of "new" badges and the way opened badges are saved. The first tests build a
 * tree from plain data, mark nodes seen or new again and compare the count and flag of each listed
 * node. The last one goes through the progress manager, which passes clicks to the tree, stores
 * the opened ids and rebuilds the tree from them on load.
 */
#include <gtest/gtest.h>

#include "game/framework/profile/PlayerNotification.h"
#include "tests/game/framework/SavedStateTestUtil.h"

namespace {

// {id, count, isNew} for every listed badge.
struct Badge {
    const char* id;
    int count;
    bool isNew;
};
void ExpectBadges(const PlayerNotification& tree, std::initializer_list<Badge> badges, const char* when) {
    for (const Badge& b : badges) {
        // Starts at -1, a count the tests never expect, so a lookup that left the output unwritten
        // would fail.
        int count = -1;
        bool isNew = tree.GetStateNotification(b.id, count);
        EXPECT_EQ(count, b.count) << b.id << " " << when;
        EXPECT_EQ(isNew, b.isNew) << b.id << " " << when;
    }
}

// Each row gives an id, its parent's id and whether the node is intermediary. Four leaves under
// one root make the root's count easy to follow: 4 at first, 3 after one is seen.
std::vector<NotificationData> PhoneTree() {
    return {{"phone", "", false},
            {"vehicle", "phone", false},
            {"navigation", "phone", false},
            {"shop", "phone", false},
            {"spin", "phone", false}};
}

TEST(Badges, AParentCountsItsUnseenLeaves) {
    PlayerNotification tree(PhoneTree());
    ExpectBadges(tree, {{"phone", 4, true}, {"vehicle", 1, true}, {"spin", 1, true}}, "at first");
    tree.CheckNoti("vehicle");
    ExpectBadges(tree, {{"phone", 3, true}, {"vehicle", 1, false}}, "after the vehicle");
    tree.CheckNoti("phone");
    ExpectBadges(tree, {{"phone", 3, true}}, "a seen parent with unseen leaves");
    for (const char* leaf : {"navigation", "shop", "spin"}) tree.CheckNoti(leaf);
    // With nothing unseen below it, a seen parent reports 1 and not 0, the same as a seen leaf.
    // The flag, not the count, tells whether there is something new.
    ExpectBadges(tree, {{"phone", 1, false}}, "all seen");
    tree.CheckNoti("vehicle");  // seeing a seen node again changes nothing
    // Registering the same badge twice must not count it twice, so the phone shows 1.
    tree.RegisterNoti("shop");
    tree.RegisterNoti("shop");
    ExpectBadges(tree, {{"phone", 1, true}, {"shop", 1, true}}, "shop new again");
    int count = 7;
    EXPECT_FALSE(tree.GetStateNotification("nothing", count));
    EXPECT_EQ(count, 0);
}

TEST(Badges, GrandparentsCountAndIntermediaryNodesDoNot) {
    PlayerNotification tree({{"root", "", false},
                             {"mid", "root", false},
                             {"leaf", "mid", false},
                             {"inter", "root", true},
                             {"orphan", "missing", false}});
    // The root's 2 matches mid and leaf. The unseen intermediary node adds nothing, which is why
    // seeing it below leaves the root at 2, and a node whose parent does not exist still answers
    // for itself.
    ExpectBadges(tree, {{"root", 2, true}, {"mid", 1, true}, {"inter", 1, true}, {"orphan", 1, true}},
                 "at first");
    tree.CheckNoti("inter");
    ExpectBadges(tree, {{"root", 2, true}, {"inter", 1, false}}, "intermediary seen");
    // Takes the list of seen ids as it would come from storage. The repeated leaf lowers the root
    // once, from 2 to 1, and the unknown id is ignored.
    tree.Initialize({"leaf", "leaf", "unknown"});
    ExpectBadges(tree, {{"root", 1, true}, {"mid", 1, true}}, "leaf seen once");
}

TEST(Badges, ACycleInBadDataDoesNotHang) {
    // Each node names the other as its parent, so a walk up the parents without a stop would never
    // end.
    PlayerNotification tree({{"a", "b", false}, {"b", "a", false}});
    int count = 0;
    EXPECT_TRUE(tree.GetStateNotification("a", count));
}

using BadgeStore = SavedStateTest;

TEST_F(BadgeStore, OpenedBadgesAreStoredAtOnceAndAppliedAtTheNextLoad) {
    auto library = std::make_shared<NotificationLibrary>();
    library->datas = PhoneTree();
    auto* pm = AddProgressManager(library);
    int refreshes = 0;
    pm->OnUpdateNotiUI.Add([&] { ++refreshes; });
    pm->ClickNotification("vehicle");
    pm->ClickNotification("shop");
    // Makes shop new again, which takes it back out of the stored list and leaves vehicle alone
    // there. This call raises the refresh event too, hence 3.
    pm->RegisterNotification("shop");
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(Stored(ProgressManager::PLAYER_NOTIFICATION), R"({"nofClicked":["vehicle"]})");
    pm->LoadNotification();
    ExpectBadges(pm->PlayerNotification(), {{"phone", 3, true}, {"vehicle", 1, false}}, "reloaded");
    // Loading text that is not JSON acts as if nothing had been opened, so the phone returns to 4,
    // and it overwrites the bad text with an empty list.
    engine::Prefs::SetString(ProgressManager::PLAYER_NOTIFICATION, "not json");
    pm->LoadNotification();
    ExpectBadges(pm->PlayerNotification(), {{"phone", 4, true}}, "unreadable list");
    EXPECT_EQ(Stored(ProgressManager::PLAYER_NOTIFICATION), R"({"nofClicked":[]})");
    pm->TestClear();
    EXPECT_FALSE(engine::Prefs::HasKey(ProgressManager::PLAYER_NOTIFICATION));
}

}  // namespace
