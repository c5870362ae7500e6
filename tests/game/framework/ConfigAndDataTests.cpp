/*
 * Checks the configuration and shared data types in two ways: by loading the content files under
 * data/, and by building small objects in memory where a lookup rule or edge needs exact values.
 * The content tests stop at a null asset before they read its fields. GameConfig and DataManager
 * are both reached through a static Instance, so the tests that depend on it control when it is
 * set: the config through Initialize, the manager by being added to a fresh World.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/ContentDatabase.h"
#include "engine/core/World.h"
#include "game/framework/profile/AchievementRewardLibrary.h"
#include "game/framework/AnimationData.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/FXVisualData.h"
#include "game/framework/GameConfig.h"
#include "game/framework/items/WeaponData.h"

namespace {

TEST(GameConfigTest, ContentConfigBecomesTheInstance) {
    // Instance outlives a single test, so it is cleared first; otherwise the null check after
    // loading could see a config left by an earlier one. That check shows that loading alone does
    // not publish the config, only Initialize does.
    GameConfig::SetInstance(nullptr);
    auto config = engine::LoadAsset<GameConfig>("data/GameConfig.json");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(GameConfig::Instance(), nullptr);
    config->Initialize();
    EXPECT_EQ(GameConfig::Instance(), config.get());
    EXPECT_EQ(config->ReduceMoney.CurrencyReduce.idCurrency, "COIN_TYPE");
    EXPECT_GT(config->ReduceMoney.CurrencyReduce.value, 0);
    // Walks the event types by number, so a type with no rating in the content fails with its
    // value printed.
    for (int t = 0; t <= 5; ++t) EXPECT_NE(config->Reaction.GetRating(ReactionEventType(t)), nullptr) << t;
    GameConfig::SetInstance(nullptr);
}

TEST(GameConfigTest, InstanceReadsNullOnceTheAssetIsGone) {
    auto config = std::make_shared<GameConfig>();
    config->Initialize();
    // This was the sole owner, so the object dies here. Initialize must therefore not keep it
    // alive, and Instance must notice that it is gone instead of returning a dangling pointer.
    config.reset();
    EXPECT_EQ(GameConfig::Instance(), nullptr);
}

TEST(GameConfigTest, VehicleHitDefaults) {
    VehicleHitConfig hit;
    // With the default fields 300 comes out as 15, one twentieth of the input.
    EXPECT_FLOAT_EQ(hit.HitAmount(300), 15);
    hit.VehicleHitRatio = 0;
    EXPECT_EQ(hit.HitAmount(300), 0) << "a zero ratio must not divide";
}

TEST(GameConfigTest, EventSourceFlags) {
    struct Case {
        int flag;
        bool popup, lucky, sudden;
    };
    // The flags combine as bits: 5 is 4 + 1 and lets popup and sudden events through, 2 is the
    // lucky event alone, 7 is all three and 0 is none.
    for (Case k : {Case{5, true, false, true}, Case{0, false, false, false}, Case{2, false, true, false},
                   Case{7, true, true, true}}) {
        EventManagerConfig c;
        c.Flag = EventManagerConfig::Config(k.flag);
        EXPECT_EQ(c.Allows(EventManagerConfig::POPUP_EVENT), k.popup) << k.flag;
        EXPECT_EQ(c.Allows(EventManagerConfig::LUCKY_EVENT), k.lucky) << k.flag;
        EXPECT_EQ(c.Allows(EventManagerConfig::SUDDEN_EVENT), k.sudden) << k.flag;
    }
}

TEST(GameConfigTest, RatingBandsTakeTheFirstFartherBand) {
    ReactionConfig reaction;
    // Two ratings share the KILL type. The lookup must return the first, and the second would show
    // itself by giving 1 point at distances below 100.
    reaction.ratings = {ReactionRating{ReactionEventType::KILL, {{10, 50}, {25, 20}}},
                        ReactionRating{ReactionEventType::KILL, {{100, 1}}}};
    EXPECT_EQ(reaction.GetRating(ReactionEventType::GUN_FIRE), nullptr);
    const ReactionRating* kill = reaction.GetRating(ReactionEventType::KILL);
    ASSERT_EQ(kill, &reaction.ratings[0]);
    struct Case {
        float distance;
        int points;
    };
    // A band applies while the distance is strictly below its limit. At 9.9 the first band gives
    // 50; at 10 that band no longer fits and the next gives 20; at 25 no band is left, so the
    // result is 0.
    for (Case k : {Case{0, 50}, Case{9.9f, 50}, Case{10, 20}, Case{24, 20}, Case{25, 0}, Case{300, 0}})
        EXPECT_EQ(kill->GetValidatedPoint(glm::vec3(0), glm::vec3(k.distance, 0, 0)), k.points) << k.distance;
}

TEST(WeaponDataTest, LibraryFromContent) {
    auto library = engine::LoadAsset<WeaponDataLibrary>("data/WeaponDataLibrary.json");
    ASSERT_NE(library, nullptr);
    engine::World world;
    auto* data = world.CreateObject("Data")->AddComponent<DataManager>();
    data->Library = library;
    EXPECT_EQ(DataManager::Instance(), data);

    WeaponData* hands = data->GetWeaponById("");
    ASSERT_NE(hands, nullptr);
    EXPECT_TRUE(hands->IsMelee);
    WeaponData* bat = data->GetWeaponById("BASEBALL_BAT");
    ASSERT_NE(bat, nullptr);
    EXPECT_TRUE(bat->IsMelee);
    // The animation data is held through a base pointer, so the cast proves that loading built the
    // melee type here and the weapon type for the rifle below.
    EXPECT_NE(dynamic_cast<MeleeAnimationData*>(bat->HumanoidAnimationData.get()), nullptr);
    WeaponData* rifle = data->GetWeaponById("ASSAULT_RIFLE");
    ASSERT_NE(rifle, nullptr);
    EXPECT_FALSE(rifle->IsMelee);
    EXPECT_GT(rifle->MagSize, 0);
    auto* rifleAnim = dynamic_cast<WeaponAnimationData*>(rifle->HumanoidAnimationData.get());
    ASSERT_NE(rifleAnim, nullptr);
    EXPECT_EQ(rifleAnim->AttackClips.size(), BaseWeaponAnimationData::SIZE) << "resized to three on load";
    EXPECT_EQ(rifleAnim->AttackClips[0], "anim/rifle/shot");
    EXPECT_EQ(data->GetWeaponById("assault_rifle"), nullptr) << "ids compare exactly";
}

TEST(WeaponDataTest, FirstOfTwoEqualIdsWinsAndNoLibraryFindsNothing) {
    engine::World world;
    auto* data = world.CreateObject("Data")->AddComponent<DataManager>();
    // No library is assigned yet, so the lookup has to return null without touching it.
    EXPECT_EQ(data->GetWeaponById(""), nullptr);
    auto library = std::make_shared<WeaponDataLibrary>();
    // The two weapons differ only in damage, which tells below which of them was found.
    for (int dmg : {1, 2}) {
        auto w = std::make_shared<WeaponData>();
        w->Id = "PISTOL";
        w->DmgPerAttack = static_cast<float>(dmg);
        library->Data.push_back(w);
    }
    // A null entry at the front makes the search step over it before it can reach either pistol.
    library->Data.insert(library->Data.begin(), nullptr);
    data->Library = library;
    ASSERT_NE(data->GetWeaponById("PISTOL"), nullptr);
    EXPECT_EQ(data->GetWeaponById("PISTOL")->DmgPerAttack, 1);
}

TEST(WeaponDataTest, FemaleCharactersFallBackOnTheMaleDataOfTheirRig) {
    WeaponData w;
    auto male = std::make_shared<WeaponAnimationData>();
    auto generic = std::make_shared<WeaponAnimationData>();
    auto femaleGeneric = std::make_shared<WeaponAnimationData>();
    w.HumanoidAnimationData = male;
    w.GenericAnimationData = generic;
    w.FemaleGenericAnimationData = femaleGeneric;
    // The first argument picks the humanoid or generic rig, the second the female data. No female
    // humanoid data is set, so (true, true) falls back to male and not to femaleGeneric, which
    // belongs to the other rig.
    EXPECT_EQ(w.AnimationDataFor(true, true), male.get());
    EXPECT_EQ(w.AnimationDataFor(true, false), male.get());
    EXPECT_EQ(w.AnimationDataFor(false, true), femaleGeneric.get());
    EXPECT_EQ(w.AnimationDataFor(false, false), generic.get());
}

TEST(AnimationDataTest, ProfilesByVehicleType) {
    auto anim = engine::LoadAsset<CharacterAnimationData>("data/CharacterAnimationData.json");
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->GetProfile(VehicleType::CAR), nullptr);
    EXPECT_FALSE(anim->GetProfile(VehicleType::CAR)->ReverseClip.empty());
    ASSERT_NE(anim->GetProfile(VehicleType::MOTORBIKE), nullptr);
    // A vehicle type without a profile yields null; the car's profile is not used in its place.
    CharacterAnimationData carOnly;
    carOnly.Profiles = {VehicleAnimationProfile{VehicleType::CAR}};
    EXPECT_EQ(carOnly.GetProfile(VehicleType::MOTORBIKE), nullptr);
}

TEST(SharedDataTest, EffectsAndRewardsLoad) {
    for (const char* address :
         {"data/fx/BloodHit.json", "data/fx/BulletImpact.json", "data/fx/Explosion.json"}) {
        auto fx = engine::LoadAsset<FXVisualData>(address);
        ASSERT_NE(fx, nullptr) << address;
        EXPECT_FALSE(fx->VisualID.empty());
    }
    engine::Value json;
    std::string error;
    ASSERT_TRUE(engine::Value::Parse(
        R"({"Rewards": [{"ID": "FINISH_TUTORIAL", "Rewards": [{"Id": "COIN_TYPE", "Ammount": 500}]}]})", json,
        error));
    // The library is filled straight from parsed JSON, without an asset file. The key is spelled
    // Ammount like the field it fills.
    AchievementRewardLibrary lib;
    engine::ContentReadContext ctx;
    ASSERT_TRUE(AchievementRewardLibrary::StaticType().ReadFields(&lib, json, ctx));
    ASSERT_EQ(lib.Rewards.size(), 1u);
    EXPECT_EQ(lib.Rewards[0].Rewards[0].Ammount, 500);
}

}  // namespace
