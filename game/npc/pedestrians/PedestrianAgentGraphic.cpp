/*
 * Plays a pedestrian's crowd and activity clips in answer to events. Start() finds the agent, the
 * health and the animator and subscribes to them; OnDestroy() removes the same subscriptions.
 * Crowd events draw a random clip and start a countdown that LateUpdate() runs down, and until it
 * ends further crowd events leave the clip alone. Hits push the activity and crowd layers down to
 * zero weight.
 */
#include "game/npc/pedestrians/PedestrianAgentGraphic.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/NPCAnimator.h"
#include "game/npc/pedestrians/NPCActivityAnimationLibrary.h"
#include "game/npc/pedestrians/PedestrianAgent.h"

GT_DEFINE_TYPE(PedestrianAgentGraphic, "PedestrianAgentGraphic") {
    t.Field("crowdAnim", &PedestrianAgentGraphic::crowdAnim)
        .Field("data", &PedestrianAgentGraphic::data)
        .Field("isFemale", &PedestrianAgentGraphic::isFemale);
}

void PedestrianAgentGraphic::Start() {
    animator = AnimatorObject().GetComponent<NPCAnimator>();
    // The agent and the health sit on a parent object, and both references are kept because
    // OnDestroy() needs them to unsubscribe.
    pedestrianAgent = GetGameObject().GetComponentInParent<PedestrianAgent>(true);
    characterHealth = GetGameObject().GetComponentInParent<EntityHealth>(true);
    if (EntityHealth* health = characterHealth.Get()) health->OnHitEvent().Add(this, &PedestrianAgentGraphic::OnHit);
    if (PedestrianAgent* agent = pedestrianAgent.Get()) {
        agent->OnCrowdEvent.Add(this, &PedestrianAgentGraphic::OnCrowdEvent);
        agent->OnPlayActivityEvent.Add(this, &PedestrianAgentGraphic::OnPlayActivity);
        agent->OnStopActivityEvent.Add(this, &PedestrianAgentGraphic::OnStopActivity);
    }
    SetInitialized(true);
}

void PedestrianAgentGraphic::OnDestroy() {
    if (EntityHealth* health = characterHealth.Get()) health->OnHitEvent().RemoveAll(this);
    if (PedestrianAgent* agent = pedestrianAgent.Get()) {
        agent->OnCrowdEvent.RemoveAll(this);
        agent->OnPlayActivityEvent.RemoveAll(this);
        agent->OnStopActivityEvent.RemoveAll(this);
    }
}

void PedestrianAgentGraphic::OnCrowdEvent(int crowdType) {
    // setting_ points into the crowd asset and is not owned here, so it relies on crowdAnim
    // staying loaded. It is looked up on every event, even while a clip is still playing.
    setting_ = crowdAnim ? crowdAnim->GetCrowd(static_cast<CrowdType>(crowdType), isFemale) : nullptr;
    if (setting_ && !setting_->Clips.empty() && currentRandomTime_ <= 0) {
        // The index is used directly, so this relies on Range() leaving out its upper end for
        // whole numbers.
        randomIndex_ = engine::Random::Range(0, static_cast<int>(setting_->Clips.size()));
        const std::string& clip = setting_->Clips[static_cast<size_t>(randomIndex_)];
        if (NPCAnimator* a = animator.Get()) a->PlayCrowdState(clip);
        const auto loaded = engine::AnimationClip::Load(clip);
        // A 3 second clip sets 2.8, so the next draw may happen 0.2 seconds before it ends. A clip
        // that fails to load gives -0.2, and the next crowd event draws again at once.
        currentRandomTime_ = (loaded ? loaded->Length() : 0) - kCrowdLeadTime;
    }
    onCrowd_ = true;
}

void PedestrianAgentGraphic::OnPlayActivity(const std::string& key, float normalizeTime) {
    NPCAnimator* a = animator.Get();
    if (!a) return;
    const std::string clip = data ? data->GetAnimationClipByKey(key) : std::string();
    // A missing library and an unknown key end up here alike; the current action is left as it
    // was.
    if (clip.empty()) {
        GT_CLOG_WARNING("no activity clip for '" << key << "'");
        return;
    }
    // -1 means the caller asks for no particular start time.
    if (normalizeTime != -1) a->UpdateActionCommandTime(normalizeTime);
    a->PlayActionCommand(clip, kActivityLayer, 0.2f, -1);
}

void PedestrianAgentGraphic::OnStopActivity() {
    if (NPCAnimator* a = animator.Get()) a->StopActionCommand();
}

void PedestrianAgentGraphic::OnHit(int, float, glm::vec3) {
    if (NPCAnimator* a = animator.Get()) a->SetTargetLayerWeight(kActivityLayer, 0);
}

void PedestrianAgentGraphic::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    // Counts down before the player check, so the clip timer keeps running even when there is no
    // player to drive.
    if (setting_ && currentRandomTime_ > 0) currentRandomTime_ -= dt;
    NPCAnimator* a = animator.Get();
    engine::AnimationPlayer* player = a ? a->Player() : nullptr;
    if (!player) return;
    // Applied again each frame while the hit interval lasts, so a crowd clip started meanwhile
    // does not show through the hit.
    if (const EntityHealth* health = characterHealth.Get(); health && health->OnBeingHitInterval() > 0)
        player->SetLayerWeight(kCrowdLayer, 0);
    // The weight falls by 2 per second, so a full layer takes half a second to reach 0.
    if (!onCrowd_)
        player->SetLayerWeight(kCrowdLayer, engine::math::MoveTowards(player->LayerWeight(kCrowdLayer), 0.0f, 2 * dt));
}
