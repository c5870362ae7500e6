/*
 * Covers small character data holders: a renderer that finds its animator, a ragdoll graphic type
 * with no visible effect, and a library that maps a look's id to its fall sound key. The library
 * is tested once with looks built in memory and once with the content file, so both the lookup
 * rule and the loaded data are checked.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/characters/CharacterRagdollControllerGraphic.h"
#include "game/characters/CharacterRenderer.h"
#include "game/characters/NPCGraphicDataLibrary.h"
#include "tests/support/WorldFixture.h"

namespace {

class CharacterHoldersTest : public gridtown::testing::WorldFixture {};

TEST_F(CharacterHoldersTest, TheRendererTakesTheAnimatorOnItsObjectWhenItStarts) {
    engine::GameObject* with = CreateObject("With");
    auto* animator = with->AddComponent<engine::Animator>();
    auto* renderer = with->AddComponent<CharacterRenderer>();
    auto* bare = CreateObject("Bare")->AddComponent<CharacterRenderer>();
    // Still unset before the first frame, which shows that the lookup happens at start and not
    // when the component is added.
    EXPECT_FALSE(renderer->animator.Get());
    StepFrames(1);
    EXPECT_EQ(renderer->animator.Get(), animator);
    // Without an Animator on the object the field stays null, so users of the renderer have to
    // allow for that.
    EXPECT_FALSE(bare->animator.Get());
    EXPECT_EQ(renderer->lastLod, 0);
}

TEST_F(CharacterHoldersTest, TheRagdollGraphicIsAContentTypeWithoutBehaviour) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("CharacterRagdollControllerGraphic");
    ASSERT_TRUE(type);
    EXPECT_FALSE(type->IsAbstract());
    engine::GameObject* go = CreateObject("Graphic");
    go->GetTransform().SetLocalPosition({1, 2, 3});
    // Adding through the TypeInfo proves that the registered type can be created by name, the way
    // content refers to it.
    ASSERT_TRUE(go->AddComponentByType(*type));
    StepFrames(3);
    EXPECT_TRUE(go->GetComponent<CharacterRagdollControllerGraphic>());
    EXPECT_EQ(go->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(CharacterHoldersTest, TheLookLibraryGivesTheFirstMatchingLooksFallKey) {
    auto keys = [](const std::string& fall) {
        auto k = std::make_shared<CharacterSoundKeyData>();
        k->fallKey = fall;
        return k;
    };
    auto look = [](const std::string& id, std::shared_ptr<CharacterSoundKeyData> k) {
        auto l = std::make_shared<NPCGraphicData>();
        l->AvatarID = id;
        l->characterSoundKey = std::move(k);
        return l;
    };
    NPCGraphicDataLibrary library;
    // The leading null entry has to be skipped without being dereferenced. "Man" appears twice,
    // and the earlier entry wins, giving fall_a.
    library.data = {nullptr, look("Man", keys("fall_a")), look("Man", keys("fall_b")),
                    look("Quiet", keys("")), look("NoKeys", nullptr)};
    struct Case {
        const char* id;
        const char* key;
    };
    // An empty key, a null key object and an unknown id all give the same empty result, so a
    // caller can't tell them apart.
    for (const Case& c :
         {Case{"Man", "fall_a"}, Case{"Quiet", ""}, Case{"NoKeys", ""}, Case{"Nobody", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(library.helperGetKeyFallNPC(c.id), c.key);
    }
    // Comparing addresses proves that Data() hands out the field itself and not a copy.
    EXPECT_EQ(&library.Data(), &library.data);
}

TEST_F(CharacterHoldersTest, TheContentLookLibraryLoads) {
    auto library = engine::LoadAsset<NPCGraphicDataLibrary>("data/NPCGraphicDataLibrary.json");
    ASSERT_TRUE(library);
    ASSERT_FALSE(library->Data().empty());
    EXPECT_EQ(library->helperGetKeyFallNPC("Pedestrian_Man"), "pede_fall");
}

}  // namespace
