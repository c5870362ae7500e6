/*
 * Binds a workout's settings to named fields and draws random victory and defeat clips from its
 * lists. Both getters choose a list by side and hand it to Pick, which does the draw for them and
 * for callers that bring their own generator.
 */
#include "game/minigames/gym/GameWorkoutData.h"

GT_DEFINE_TYPE(GameWorkoutData, "GameWorkoutData") {
    t.Field("CountdownSecond", &GameWorkoutData::CountdownSecond);
    t.Field("GameTime", &GameWorkoutData::GameTime);
    t.Field("EntranceFee", &GameWorkoutData::EntranceFee);
    t.Field("Reward", &GameWorkoutData::Reward);
    t.Field("humanoidWarmupClip", &GameWorkoutData::humanoidWarmupClip);
    t.Field("humanoidWorkoutClip", &GameWorkoutData::humanoidWorkoutClip);
    t.Field("humanoidRestClip", &GameWorkoutData::humanoidRestClip);
    t.Field("humanoidIdleClip", &GameWorkoutData::humanoidIdleClip);
    t.Field("hunanoidPushupIdle", &GameWorkoutData::hunanoidPushupIdle);
    t.Field("humanoidVictoryClips", &GameWorkoutData::humanoidVictoryClips);
    t.Field("humanoidDefeatClip", &GameWorkoutData::humanoidDefeatClip);
    t.Field("genericWarmupClip", &GameWorkoutData::genericWarmupClip);
    t.Field("genericWorkoutClip", &GameWorkoutData::genericWorkoutClip);
    t.Field("genericRestClip", &GameWorkoutData::genericRestClip);
    t.Field("genericIdleClip", &GameWorkoutData::genericIdleClip);
    t.Field("genericPushupIdle", &GameWorkoutData::genericPushupIdle);
    t.Field("genericVictoryClips", &GameWorkoutData::genericVictoryClips);
    t.Field("genericDefeatClips", &GameWorkoutData::genericDefeatClips);
}

std::string GameWorkoutData::Pick(const std::vector<std::string>& clips, engine::RandomGenerator& rng) {
    if (clips.empty()) return {};
    // The draw relies on the upper bound being left out: three clips give an index from 0 to 2. An
    // empty list has to be caught first, as there would be no index to draw.
    return clips[static_cast<size_t>(rng.Range(0, static_cast<int>(clips.size())))];
}

// Draws from the shared engine generator; the race calls Pick with its own generator instead, so
// its draws do not go through here.
std::string GameWorkoutData::GetRandomVictoryClip(bool isPlayer) const {
    return Pick(isPlayer ? humanoidVictoryClips : genericVictoryClips, engine::Random::Generator());
}

std::string GameWorkoutData::GetRandomDefeatClip(bool isPlayer) const {
    return Pick(isPlayer ? humanoidDefeatClip : genericDefeatClips, engine::Random::Generator());
}
