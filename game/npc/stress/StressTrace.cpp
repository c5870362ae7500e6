// The reaction models' member of the frame trace:
//   "npcStress": [{"name", "stress", "level": 0..2|null, "reacting": b, "layer4": w|null,
//                  "talking": b}, ...]
// one entry per NPC with a reaction model, in creation order.
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "game/characters/NPCAnimator.h"
#include "game/framework/AnimationData.h"
#include "game/npc/stress/CharacterReaction.h"
#include "game/npc/stress/NPCSoundController.h"
#include "game/player/FrameTrace.h"

namespace {

// Builds the array afresh for each sample. FindAll is called without its inactive flag, so NPCs
// that are switched off, such as pooled ones, have no entry; without a current world the array is
// empty.
engine::Value StressValue() {
    engine::Value list = engine::Value::MakeArray();
    engine::World* world = engine::World::Current();
    if (!world) return list;
    for (CharacterReaction* reaction : FrameTrace::FindAll<CharacterReaction>(*world)) {
        engine::Value v = engine::Value::MakeObject();
        const engine::GameObject& npc = reaction->GetGameObject();
        v.Set("name", npc.GetName());
        v.Set("stress", engine::Value(reaction->CurrentStress()));
        // Filled by CurrentLevel and used just when that returns true; a calm NPC gets null, which
        // keeps it apart from level 0.
        ReactionType level{};
        v.Set("level",
              reaction->CurrentLevel(level) ? engine::Value(static_cast<int>(level)) : engine::Value());
        v.Set("reacting", reaction->OnReaction());
        const NPCAnimator* animator = npc.GetComponentInChildren<NPCAnimator>();
        const engine::AnimationPlayer* player = animator ? animator->Player() : nullptr;
        // Null means there is no animation player to ask, while 0 means the layer exists but is
        // faded out.
        v.Set("layer4",
              player ? engine::Value(player->LayerWeight(AnimationHelper::OTHER_LAYER)) : engine::Value());
        const NPCSoundController* talk = npc.GetComponentInChildren<NPCSoundController>();
        v.Set("talking", talk && talk->soundOn);
        list.Push(std::move(v));
    }
    return list;
}

// The comma expression registers the source while static objects are initialised, and true is
// merely the value kept.
[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("npcStress", StressValue), true);

}  // namespace
