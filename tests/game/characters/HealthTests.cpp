/*
 * Pins down which events a character raises, and in what order, when it is hit, killed, reset or
 * has its health set directly. The fixture turns each event into one line of text on a shared
 * tape, and the tests compare that tape with the exact list they expect, so a lost, extra or
 * reordered event fails. Events raised before Watch is called leave no line. A separate test
 * checks the damage bonus for each body part.
 */
#include <sstream>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "game/characters/DamageMultiplier.h"
#include "game/framework/GameWorldEvent.h"

using namespace chars_test;

namespace {

// Writes every event of a character's death path, in order, onto one tape.
class HealthTest : public CharacterWorld {
protected:
    // The handlers keep pointers to this fixture and, for the kill event, a reference to the
    // caller's Person, so p must outlive every event raised after this call.
    void Watch(Person& p) {
        p.ragdoll->tape = &tape;
        p.health->OnHitEvent().Add([this](int i, float d, glm::vec3) { Put("OnHitEvent", i, d); });
        p.health->HitEvent.Add([this](float d, float hp) { Put("HitEvent", d, hp); });
        p.health->OnDeathEvt().Add([this] { tape.push_back("OnDeathEvt"); });
        p.health->OnUpdateHealth.Add([this](float c, float m) { Put("OnUpdateHealth", c, m); });
        p.health->OnReset().Add([this] { tape.push_back("OnReset"); });
        p.character->OnRemoveRequestEvt().Add([this](int) { tape.push_back("OnRemoveRequestEvt"); });
        GameWorldEvent::OnReactionEvent.Add(
            p.go, [this](ReactionEventType t, glm::vec3) { Put("OnReactionEvent", static_cast<int>(t)); });
        // Writes 1 when the victim is the watched character, so the expected text does not depend
        // on the id it was given at run time.
        GameWorldEvent::OnKillEvent.Add(p.go, [this, &p](int killer, int victim) {
            Put("OnKillEvent", killer, victim == p.character->id ? 1 : 0);
        });
    }
    // Joins the name and the values with single spaces. Whole floats print without decimals, so
    // 15.0f gives "OnHitEvent -1 15".
    template <class... A>
    void Put(const char* name, A... args) {
        std::ostringstream os;
        os << name;
        ((os << ' ' << args), ...);
        tape.push_back(os.str());
    }
    std::vector<std::string> tape;
};

TEST_F(HealthTest, AFatalHitRunsTheDeathSequenceInOrderOnce) {
    Person p = MakePerson({0, 0, 0});
    StepFrames(1);
    Watch(p);
    // 10 - 15 = -5: HitEvent carries the raw result, while the closing OnUpdateHealth carries 0.
    p.health->SetCurrentHPUnclamped(10);
    bool fatal = true;
    p.health->TakeDamage(-1, 15, {0, 1, 0}, 77, fatal);
    EXPECT_TRUE(fatal);
    EXPECT_EQ(tape, (std::vector<std::string>{"OnHitEvent -1 15", "HitEvent 15 -5", "OnReactionEvent 2",
                                              "OnKillEvent 77 1", "DeadRagdoll", "OnRemoveRequestEvt",
                                              "OnDeathEvt", "OnUpdateHealth 0 100"}));
    EXPECT_EQ(p.health->LastAttackerId, 77);
    EXPECT_FALSE(p.health->IsAlive());

    tape.clear();
    // fatal is still true from the first hit, so reading false shows that an ignored hit writes it
    // too.
    p.health->TakeDamage(0, 5, {0, 1, 0}, 78, fatal);
    EXPECT_FALSE(fatal);
    EXPECT_TRUE(tape.empty());
    p.health->KillInstantly();
    EXPECT_TRUE(tape.empty()) << "a dead character is not killed again";
}

TEST_F(HealthTest, ARagdollInstanceSwitchesTheCharacterOff) {
    Person p = MakePerson({0, 0, 0});
    p.health->IsRagdollInstance = true;
    StepFrames(1);
    Watch(p);
    bool fatal = false;
    p.health->TakeDamage(-1, 200, {0, 1, 0}, 5, fatal);
    EXPECT_TRUE(fatal);
    // Entry 4 follows the two hit events, the reaction and the kill; without the flag, DeadRagdoll
    // stands in this place.
    EXPECT_EQ(tape[4], "SpawnRagdoll 2 dead");
    EXPECT_FALSE(p.go->ActiveSelf());
    EXPECT_TRUE(Logged("on dead"));
}

TEST_F(HealthTest, HitsThatDoNotKillAndHitsThatAreIgnored) {
    Person p = MakePerson({0, 0, 0});
    StepFrames(1);
    Watch(p);
    bool fatal = true;
    p.health->IsImmortal = true;
    p.health->TakeDamage(1, 30, {}, 3, fatal);
    EXPECT_FALSE(fatal);
    EXPECT_TRUE(tape.empty()) << "immortal: not even OnHitEvent";
    EXPECT_EQ(p.health->currentHP(), 100);

    p.health->IsImmortal = false;
    p.health->TakeDamage(1, 30, {}, 3, fatal);
    EXPECT_FALSE(fatal);
    EXPECT_EQ(tape, (std::vector<std::string>{"OnHitEvent 1 30", "HitEvent 30 70", "OnUpdateHealth 70 100"}));
    EXPECT_TRUE(p.health->IsOnHit());
    StepFrames(24);  // 0.48 s of the 0.5 s window
    EXPECT_TRUE(p.health->IsOnHit());
    // 26 frames of 0.02 s make 0.52 s, just past the window.
    StepFrames(2);
    EXPECT_FALSE(p.health->IsOnHit());
}

TEST_F(HealthTest, KillInstantlyHasNoKillerAndNoKillEvent) {
    Person p = MakePerson({0, 0, 0});
    StepFrames(1);
    Watch(p);
    p.health->IsImmortal = true;  // not looked at
    p.health->KillInstantly();
    // The ragdoll comes last here, after OnUpdateHealth, while a fatal hit writes it before
    // OnRemoveRequestEvt.
    EXPECT_EQ(tape, (std::vector<std::string>{"OnReactionEvent 2", "OnRemoveRequestEvt", "OnDeathEvt",
                                              "OnUpdateHealth 0 100", "DeadRagdoll"}));
    EXPECT_TRUE(Logged("dead"));
}

TEST_F(HealthTest, DirectHealthChangesClampOnlyWhereSaid) {
    Person p = MakePerson({0, 0, 0});
    StepFrames(1);
    struct Case {
        float start, set, expected;
    };
    // SetCurrentHP keeps a living character between 1 and the maximum: 0.2 becomes 1, 500 becomes
    // 100 and 40 stays as it is.
    for (const Case& c : {Case{50, 0.2f, 1}, Case{50, 500, 100}, Case{50, 40, 40}}) {
        p.health->SetCurrentHPUnclamped(c.start);
        p.health->SetCurrentHP(c.set);
        EXPECT_EQ(p.health->currentHP(), c.expected) << c.set;
    }
    p.health->SetCurrentHPUnclamped(80);
    p.health->AddHP(50);
    EXPECT_EQ(p.health->currentHP(), 130) << "no clamp to MaxHP";

    // Watching starts only now, so the changes above leave nothing on the tape.
    Watch(p);
    p.health->ReduceHP(130);
    EXPECT_FALSE(p.health->IsAlive());
    EXPECT_TRUE(tape.empty()) << "no death sequence";
    p.health->AddHP(10);
    p.health->SetCurrentHP(10);
    EXPECT_EQ(p.health->currentHP(), 0) << "a dead character is left alone";

    // The reset does work on a dead character, unlike AddHP and SetCurrentHP just before it.
    p.health->ResetCurrentHP();
    EXPECT_EQ(p.health->currentHP(), 100);
    EXPECT_EQ(tape, (std::vector<std::string>{"OnReset", "OnUpdateHealth 100 100"}));
}

TEST(DamageMultiplierTest, BonusByBodyPart) {
    struct Case {
        DamagePart part;
        float bonus;
    };
    // The case cast from 3 expects no bonus, the same as NORMAL.
    for (const Case& c : {Case{DamagePart::NORMAL, 0}, Case{DamagePart::MILD, 20},
                          Case{DamagePart::CRITICAL, 120}, Case{static_cast<DamagePart>(3), 0}})
        EXPECT_EQ(DamageMultiplier::GetDamageBonus(c.part), c.bonus) << static_cast<int>(c.part);
}

}  // namespace
