/*
 * Damages a tree spawned from its real template and checks what comes down: drop rows, leaves and
 * fruit. SetUp swaps the template's rows for its own and starts a new life, Hit sends damage
 * through the tree's health, and Dropped lists the rows that have gone. The thresholds, the full
 * health of 100 and the hit sizes belong together: changing one changes the expected lists.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/props/Fruit.h"
#include "game/world/props/Leaf.h"
#include "game/world/props/TreeEnvironmentEffector.h"
#include "game/world/props/TreeObject.h"
#include "tests/game/world/PropTestUtil.h"

namespace {

using props_test::PropFixture;

// A tree from the real template with one row per threshold, each dropping one object without
// the drop contract (so it stays and can be counted).
class Trees : public PropFixture {
protected:
    void SetUp() override {
        PropFixture::SetUp();
        engine::GameObject* go = Spawn("templates/props/Tree.json");
        ASSERT_NE(go, nullptr);
        tree = go->GetComponent<TreeObject>();
        tree->dropItems.clear();
        for (float at : {100.0f, 70.0f, 40.0f, 10.0f, 0.0f, -20.0f, -30.0f}) {
            TreeObject::DropItem row;
            row.item = engine::TemplateRef{"templates/props/Cone.json"};
            row.dropAtHp = at;
            tree->dropItems.push_back(row);
        }
        // The template's own rows were in place when the tree woke, so it is initialised again
        // after they have been replaced.
        tree->Initialize();
    }
    // Lists thresholds in row order, not in the order in which they fell; the expected lists rely
    // on that.
    std::vector<float> Dropped() const {
        std::vector<float> out;
        for (const auto& row : tree->dropItems)
            if (row.isDropped) out.push_back(row.dropAtHp);
        return out;
    }
    void Hit(float dmg, bool* fatal = nullptr) {
        bool f = false;
        tree->Health()->TakeDamage(0, dmg, tree->GetTransform().GetPosition(), 1, f);
        if (fatal) *fatal = f;
    }

    TreeObject* tree = nullptr;
};

TEST_F(Trees, HitsOfThirtyDropTheRowsAsTheHealthFalls) {
    ASSERT_FLOAT_EQ(tree->Health()->maxHP, 100);
    // Health goes 100, 70, 40, 10, -20, and a row drops once health is at or below its threshold.
    // The first hit thus takes both 100 and 70, the fourth both 0 and -20, and -30 is not reached.
    const std::vector<std::vector<float>> after = {
        {100, 70}, {100, 70, 40}, {100, 70, 40, 10}, {100, 70, 40, 10, 0, -20}};
    for (size_t i = 0; i < after.size(); ++i) {
        bool fatal = false;
        Hit(30, &fatal);
        EXPECT_EQ(Dropped(), after[i]) << "after hit " << i + 1;
        EXPECT_EQ(fatal, i == 3);
    }
    EXPECT_EQ(tree->spawnedItems.size(), 6u) << "objects without the drop contract stay";
    EXPECT_FALSE(tree->colliders[0]->IsEnabled()) << "broken";
    // A dead tree takes no more hits.
    int hits = 0;
    tree->Health()->OnHitEvent().Add([&](int, float, glm::vec3) { ++hits; });
    Hit(30);
    EXPECT_EQ(hits, 0);
    // Health is not stopped at 0, and the refused hit leaves it at -20; otherwise it would be -50
    // and the last row would have dropped.
    EXPECT_FLOAT_EQ(tree->Health()->currentHP, -20);
    tree->Initialize();
    EXPECT_TRUE(Dropped().empty()) << "a new life re-arms the rows";
}

TEST_F(Trees, AnExplosionAtFullHealthDropsOnlyTheFullHealthRowAndKeepsTheHealth) {
    tree->GetComponent<TreeEnvironmentEffector>()->AddExplosionForce(8, 900, glm::vec3(3, 0, 0));
    // The blast breaks the tree without lowering its health, so only the row whose threshold
    // equals the full 100 is met.
    EXPECT_EQ(Dropped(), std::vector<float>{100});
    EXPECT_FLOAT_EQ(tree->Health()->currentHP, 100);
    EXPECT_FALSE(tree->colliders[0]->IsEnabled());
}

TEST_F(Trees, LeavesFallOnceWithinTheirLifeAndTheFatalHitStopsThem) {
    auto* leaf = tree->leaf->GetComponent<Leaf>();
    engine::ParticleSystem* particles = leaf->leafParticle.Get();
    EXPECT_FALSE(particles->GetGameObject().ActiveSelf());
    Hit(10);
    EXPECT_TRUE(particles->GetGameObject().ActiveSelf());
    EXPECT_TRUE(leaf->IsShedding());
    StepSeconds(6);
    Hit(10);  // within the 10 s: the same shedding goes on
    // Shedding began 10.5 s ago by now. Had the second hit restarted its 10 s, it would last until
    // 16 s.
    StepSeconds(4.5f);
    EXPECT_FALSE(particles->GetGameObject().ActiveSelf()) << "one shedding of 10 s, not restarted";
    Hit(10);
    EXPECT_TRUE(particles->IsEmitting());
    // Three hits of 10 left 70, so this one kills the tree while the leaves are falling.
    Hit(100);  // fatal
    EXPECT_FALSE(particles->IsEmitting());
}

TEST_F(Trees, FruitFallsAndRemovesItselfAfterItsLifetime) {
    tree->dropItems.clear();
    TreeObject::DropItem row;
    row.item = engine::TemplateRef{"templates/props/Fruit.json"};
    row.total = 2;
    row.dropAtHp = 80;
    tree->dropItems.push_back(row);
    // 100 - 25 = 75 is below the threshold of 80, so the row drops both of its fruits at once.
    Hit(25);
    ASSERT_EQ(tree->spawnedItems.size(), 2u);
    engine::GameObject* fruit = tree->spawnedItems[0].Get();
    EXPECT_FALSE(fruit->GetComponent<Fruit>()->rb->IsKinematic());
    StepSeconds(10.2f);
    // The tree's list empties along with the fruit, so no entries for removed objects stay behind.
    EXPECT_TRUE(tree->spawnedItems.empty());
}

}  // namespace
