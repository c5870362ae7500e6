#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

// Talk groups; the values are the runtime ids of the brain states that speak them, plus the
// first-hit cry and the crowd chatter.
enum class TypeTalk : int {
    AttackLastEnemy = 3,
    AggressiveCrowd = 9,
    Flee = 12,
    Patrol = 13,
    GetDmg = 100,
    Crowd = 101
};

struct GroupSound {
    GT_RECORD(GroupSound)
public:
    TypeTalk typeTalk = TypeTalk::Patrol;
    std::vector<std::string> TalkKeys;
};

// The voice lines NPCs speak, by talk group.
class TalkSoundData : public engine::Asset {
    GT_TYPE(TalkSoundData, engine::Asset)
public:
    std::vector<GroupSound> groupSounds;

    // A key of the first group of that type, drawn uniformly; empty when it has none.
    std::string GetIdTalk(TypeTalk type) const;
    // Logs the first miss of each key only: every NPC nearby would repeat it every few seconds.
    void WarnUnknownKey(const std::string& key) const;

private:
    mutable std::set<std::string> warnedKeys_;
};
