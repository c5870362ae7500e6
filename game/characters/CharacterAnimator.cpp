/*
 * Turns character state into cross-fades on layered animation: movement, attacks, shots, hits and
 * vehicles each have a layer. Awake builds the lasting states, InitializeWeaponAnim fits them to
 * the weapon in hand, and GatherVehicleData does the same for a vehicle type, so both belong
 * before the calls that play those clips. The setters then fade between the stored states, while
 * end callbacks carry melee swings, get-ups and vehicle sequences on to their next pose. IsDead
 * and IsRagdoll hold back the movement setters, and isMelee decides how the attack layer is used.
 */
#include "game/characters/CharacterAnimator.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

using engine::AnimationStatePtr;

GT_DEFINE_TYPE(CharacterAnimator, "CharacterAnimator") {
    t.Field("data", &CharacterAnimator::data)
        .Field("upperMask", &CharacterAnimator::upperMask)
        .Field("hitMask", &CharacterAnimator::hitMask);
}

namespace {
constexpr int kMove = AnimationHelper::MOVEMENT_LAYER;
constexpr int kAttack = AnimationHelper::ATTACKING_LAYER;
constexpr int kHit = AnimationHelper::HIT_LAYER;
constexpr int kVehicle = AnimationHelper::VEHICLE_LAYER;
constexpr int kFiring = AnimationHelper::FIRING_LAYER;

// A state faded out in the frame it was faded in stays flagged as playing at weight 0.
bool IsShowing(const AnimationStatePtr& s) {
    return s && s->IsPlaying() && (s->Weight() > 0 || s->TargetWeight() > 0);
}

// The clip sits in two unrelated set types, hence the casts. The pointer leads into the set
// itself, so it must not outlive it; a null set or one of another type gives null.
const std::string* AimIdleClipOf(BaseWeaponAnimationData* set) {
    if (auto* melee = dynamic_cast<MeleeAnimationData*>(set)) return &melee->AimIdleClip;
    if (auto* gun = dynamic_cast<WeaponAnimationData*>(set)) return &gun->AimIdleClip;
    return nullptr;
}
}  // namespace

void CharacterAnimator::Awake() {
    Initialize();
    InitializeDrivingLayer(data.get());
}

void CharacterAnimator::Initialize() {
    // Emptied slots make ReplaceOrCreate fetch new states for the next melee weapon instead of
    // changing old ones.
    for (auto& slot : _meleeAttackState) slot.reset();
    player_ = GetGameObject().GetComponent<engine::AnimationPlayer>();
    engine::AnimationPlayer* player = player_.Get();
    GT_FAIL_IF(!player, "CharacterAnimator on " << GetGameObject().GetName() << ": no AnimationPlayer");
    player->ReserveLayers(kLayerCount);
    GT_FAIL_IF(!data, "CharacterAnimator on " << GetGameObject().GetName() << ": no animation data");
    _moveState = player->GetOrCreateMixer(kMove, data->MoveMixer);
    _moveMeleeState = player->GetOrCreateMixer(kAttack, data->MeleeMixer);
    _deathState = player->GetOrCreateState(kMove, data->DeadAnimationClip);
    _sprintState = player->GetOrCreateState(kMove, data->SprintClip);
    _getUpFaceState = player->GetOrCreateState(kMove, data->GettingUpOnFaceClip);
    _getUpBackState = player->GetOrCreateState(kMove, data->GettingUpOnBackClip);
    _hitState = player->GetOrCreateState(kHit, data->HitAnimationClip);
    // The hit layer starts silent and is additive, so a hit is laid over the current pose;
    // SetHitTrigger gives it weight.
    player->SetLayerWeight(kHit, 0);
    player->SetLayerAdditive(kHit, true);
    player->SetLayerMask(kHit, hitMask);
    // Remembers the movement mixer's own clips by child index, because a gun may override them and
    // a melee weapon puts them back.
    originalMoveClips.clear();
    if (_moveState)
        for (const auto& child : _moveState->Children()) originalMoveClips.push_back(child->Clip());
}

void CharacterAnimator::InitializeDrivingLayer(CharacterAnimationData* d) {
    engine::AnimationPlayer* player = player_.Get();
    if (!player || !d) return;
    // The hijack clip is optional. With no hijack state, the entry sequences go on without that
    // part.
    if (!d->HijackClip.empty()) _hijackState = player->GetOrCreateState(kVehicle, d->HijackClip);
    GatherVehicleData(VehicleType::MOTORBIKE);
}

// Gives null when there is no player or no state, and callers use that to tell whether anything
// was started.
AnimationStatePtr CharacterAnimator::CrossFade(int layer, const AnimationStatePtr& state, float fadeTime) {
    engine::AnimationPlayer* player = player_.Get();
    if (!player || !state) return nullptr;
    return player->CrossFade(layer, state, fadeTime);
}

AnimationStatePtr CharacterAnimator::CrossFade(int layer, const std::string& clip, float fadeTime) {
    engine::AnimationPlayer* player = player_.Get();
    if (!player || clip.empty()) return nullptr;
    return CrossFade(layer, player->GetOrCreateState(layer, clip), fadeTime);
}

// An existing state keeps its identity and only changes its clip, so other holders of the pointer
// see the new clip as well.
void CharacterAnimator::ReplaceOrCreate(AnimationStatePtr& state, int layer, const std::string& clip) {
    if (state) {
        // An empty entry clears the clip so that an earlier weapon's clip does not linger.
        state->SetClip(clip.empty() ? nullptr : engine::AnimationClip::Load(clip));
        return;
    }
    if (engine::AnimationPlayer* player = player_.Get()) state = player->GetOrCreateState(layer, clip);
}

// Moves the weight by one frame's share per call, so it has to be called every frame to reach the
// target. At rate 5 and a frame of 0.02 s each call moves 0.1, and going from 0 to 1 takes 0.2 s.
void CharacterAnimator::EaseLayerWeight(int layer, float target, float ratePerSecond) {
    engine::AnimationPlayer* player = player_.Get();
    if (!player) return;
    player->SetLayerWeight(layer, engine::math::MoveTowards(player->LayerWeight(layer), target,
                                                            ratePerSecond * engine::Time::DeltaTime()));
}

void CharacterAnimator::Raise(CharacterAnimationAudio cue) {
    OnTriggerCharacterAudio.Raise(cue);
}

// Fits the shared states to a weapon. Melee puts its movement on the attack layer and restores the
// base mixer, while a gun overrides the base mixer and keeps its aim and reload states on the
// attack layer, with shots on the firing layer.
void CharacterAnimator::InitializeWeaponAnim(bool melee, BaseWeaponAnimationData* set) {
    engine::AnimationPlayer* player = player_.Get();
    if (!player) return;
    if (!set) {
        GT_LOG_WARNING("CharacterAnimator on " << GetGameObject().GetName()
                                               << ": weapon without animation set");
        // Without a set the earlier weapon's clips stay in place; just the two flags change.
        isRecharge = false;
        isMelee = melee;
        return;
    }
    auto overrideChildren = [&](const AnimationStatePtr& mixer) {
        if (!mixer) return;
        for (const auto& entry : set->MovementOverrideClips) {
            // The entry's type is the child index in the mixer. Entries past the last child are
            // ignored.
            const size_t index = static_cast<size_t>(entry.Type);
            if (index < mixer->Children().size())
                mixer->Children()[index]->SetClip(engine::AnimationClip::Load(entry.Clip));
        }
    };
    auto aimIdle = [&] {
        const std::string* clip = AimIdleClipOf(set);
        if (!clip) return;
        if (_aimIdleState) {
            auto loaded = engine::AnimationClip::Load(*clip);
            engine::AnimationLayer* layer = player->GetLayer(kAttack);
            // When the layer already has a state for this clip, that state is adopted, so that two
            // states do not share one clip. A clip that fails to load goes to the other branch and
            // clears the pose.
            if (AnimationStatePtr existing = loaded && layer ? layer->FindState(loaded.get()) : nullptr)
                _aimIdleState = existing;
            else
                _aimIdleState->SetClip(loaded);
        } else {
            _aimIdleState = player->GetOrCreateState(kAttack, *clip);
        }
    };

    if (melee) {
        // Undoes the movement overrides of a gun carried before. The second bound keeps the index
        // inside the saved list.
        if (_moveState)
            for (size_t i = 0; i < _moveState->Children().size() && i < originalMoveClips.size(); ++i)
                _moveState->Children()[i]->SetClip(originalMoveClips[i]);
        // Clips beyond the number of attack slots are not used.
        for (size_t i = 0; i < _meleeAttackState.size() && i < set->AttackClips.size(); ++i)
            ReplaceOrCreate(_meleeAttackState[i], kAttack, set->AttackClips[i]);
        aimIdle();
        // Removes the mask a gun put on this layer, which would otherwise also limit melee
        // movement and swings.
        player->SetLayerMask(kAttack, nullptr);
        overrideChildren(_moveMeleeState);
    } else {
        // Both gun layers share the mask, so the movement layer still shows through on the parts
        // it leaves out.
        player->SetLayerMask(kAttack, upperMask);
        player->SetLayerMask(kFiring, upperMask);
        overrideChildren(_moveState);
        ReplaceOrCreate(_weaponAttackState, kFiring,
                        set->AttackClips.empty() ? std::string() : set->AttackClips[0]);
        _rechargeState = player->GetOrCreateState(kAttack, set->RechargeClip);
        if (auto* gun = dynamic_cast<WeaponAnimationData*>(set))
            _aimState = player->GetOrCreateState(kAttack, gun->AimClip);
        aimIdle();
    }
    // A weapon without a sprint clip leaves the current sprint state as it is.
    if (!set->SprintClip.empty()) {
        auto loaded = engine::AnimationClip::Load(set->SprintClip);
        engine::AnimationLayer* layer = player->GetLayer(kMove);
        if (AnimationStatePtr existing = loaded && layer ? layer->FindState(loaded.get()) : nullptr)
            _sprintState = existing;
        else if (_sprintState)
            _sprintState->SetClip(loaded);
    }
    isRecharge = false;
    isMelee = melee;
}

// Eases the blend towards the input at 5 units per second, so a turn from 0 to 1 takes 0.2 s of
// repeated calls. Dead characters and those getting up keep their last blend.
void CharacterAnimator::SetMoveBlendValue(float horizontal, float vertical, float speed) {
    if (IsDead || IsRagdoll || !_moveState) return;
    const float step = 5.0f * engine::Time::DeltaTime();
    const glm::vec2 old = _moveState->Parameter();
    const glm::vec2 next{engine::math::MoveTowards(old.x, horizontal, step),
                         engine::math::MoveTowards(old.y, vertical, step)};
    _moveState->SetParameter(next);
    // The melee mixer follows the same value, so that a fade between the two does not jump to
    // another stride.
    if (_moveMeleeState) _moveMeleeState->SetParameter(next);
    const float range = 1.3f - 0.8f;
    // Speed 0.5 plays at 1.05; speed 1 and above stay at 1.3, and negative speeds at 0.8.
    _moveState->SetSpeed(std::clamp(0.8f + range * speed, 0.8f, 1.3f));
}

void CharacterAnimator::SetSprintValue(bool isSprint) {
    if (IsDead || IsRagdoll) return;
    if (isSprint) {
        // Fades the melee pose out so the sprint on the movement layer can show. It eases by one
        // frame's share, so this setter is meant to be called throughout the sprint.
        if (isMelee) EaseLayerWeight(kAttack, 0, 5);
        CrossFade(kMove, _sprintState, 0.15f);
    }
    // Ending a sprint starts no fade here; SetGroundValue(true) brings the movement mixer back.
    // The flag also selects the jump sequence.
    onSprint = isSprint;
}

void CharacterAnimator::SetGroundValue(bool isGround) {
    if (IsDead || IsRagdoll || !isGround) return;
    // A launch still on show must not be cut off by a caller that reports ground at take-off.
    if (IsShowing(_jumpStart)) return;
    CrossFade(kMove, _moveState, 0.3f);
}

void CharacterAnimator::UpdateJumpValue(JumpStage stage, float normalizeTime) {
    // A jump clip would cut the get-up short, and only its end releases the movement requests.
    if (!data || IsRagdoll) return;
    const JumpingSequence& seq = onSprint ? data->RunningJump : data->StandardJump;
    _launchClip = seq.Launch;
    _onAirClip = seq.OnAir;
    _landClip = seq.Land;
    switch (stage) {
        case JumpStage::START:
            if (auto s = CrossFade(kMove, _launchClip, 0.3f)) {
                // Pulls the clip 21.6 % of the way to the requested time instead of jumping there:
                // from 0.5 towards 1 it goes to 0.608.
                s->SetNormalizedTime(s->NormalizedTime() * 0.784f + normalizeTime * 0.216f);
                _jumpStart = s;
            }
            break;
        case JumpStage::AIR:
            if (auto s = CrossFade(kMove, _onAirClip, 0.5f)) {
                // In the air the clip is set to the caller's time directly, without smoothing.
                s->SetNormalizedTime(normalizeTime);
                _jumpAir = s;
            }
            break;
        case JumpStage::FALLING:
            CrossFade(kMove, data->FallingClip, 0.6f);
            break;
        case JumpStage::LAND:
            CrossFade(kMove, _landClip, 0.1f);
            break;
        case JumpStage::NONE:
            break;
    }
}

// A false value is ignored, since a melee swing leaves its pose through its end callback. The
// index selects a melee slot and has no effect on a gun.
void CharacterAnimator::SetAttackValue(bool isAttack, int attackIndex) {
    if (!isAttack) return;
    if (isMelee) {
        if (attackIndex < 0 || attackIndex >= static_cast<int>(_meleeAttackState.size())) return;
        AnimationStatePtr s = CrossFade(kAttack, _meleeAttackState[attackIndex], 0.1f);
        if (!s) return;
        s->SetSpeed(1.2f);
        s->SetEndTime(0.8f);
        // The state stores the callback and may run it after this component is gone, so it holds a
        // Ref and checks it. The other callbacks here do the same.
        engine::Ref<CharacterAnimator> self(this);
        s->SetEndCallback([self] {
            if (CharacterAnimator* a = self.Get()) a->CrossFade(kAttack, a->_moveMeleeState, 0.1f);
        });
        _currentAttackState = s;
    } else {
        AnimationStatePtr s = CrossFade(kFiring, _weaponAttackState, 0.1f);
        if (!s) return;
        // Rewinds so that rapid shots each start from the beginning, even when the last one is
        // still playing.
        s->SetNormalizedTime(0);
        _currentAttackState = s;
    }
}

// While the flag is set, SetIdleWeaponValue(false) does not fade to the aim pose. A call with
// false just clears the flag and starts no fade.
void CharacterAnimator::SetRechargeValue(bool recharge) {
    isRecharge = recharge;
    if (recharge) CrossFade(kAttack, _rechargeState, 0.2f);
}

void CharacterAnimator::SetIdleWeaponValue(bool isIdleWeapon) {
    if (isIdleWeapon) {
        if (isMelee) {
            // Idle melee lowers the whole attack layer so that the base movement shows, whereas an
            // idle gun raises it to hold its own idle pose.
            EaseLayerWeight(kAttack, 0, 5);
        } else {
            EaseLayerWeight(kAttack, 1, 5);
            // This runs on repeated calls, so a pose already on show is not faded in again.
            if (_aimIdleState && !IsShowing(_aimIdleState)) CrossFade(kAttack, _aimIdleState, 0.2f);
        }
        return;
    }
    if (isMelee || isRecharge) return;
    CrossFade(kAttack, _aimState, 0.2f);
}

void CharacterAnimator::SetHitTrigger(float weight) {
    engine::AnimationPlayer* player = player_.Get();
    if (!player) return;
    player->SetLayerWeight(kHit, weight);
    if (!_hitState) return;
    // Plays without a fade and rewinds, so a second hit during the first restarts the reaction.
    player->Play(kHit, _hitState);
    _hitState->SetSpeed(1.5f);
    _hitState->SetNormalizedTime(0);
}

// IsRagdoll stays set for the length of the clip and blocks movement, sprint, ground and jump
// changes; the end callback releases them.
void CharacterAnimator::PlayGetUp(bool onFace) {
    AnimationStatePtr s = onFace ? _getUpFaceState : _getUpBackState;
    if (!CrossFade(kMove, s, 0.1f)) {
        // Without a clip nothing would ever end the get-up.
        IsRagdoll = false;
        return;
    }
    IsRagdoll = true;
    // From the start, so that the end is passed again even when the clip still holds its last pose.
    s->SetNormalizedTime(0);
    engine::Ref<CharacterAnimator> self(this);
    s->SetEndCallback([self] {
        if (CharacterAnimator* a = self.Get()) a->IsRagdoll = false;
    });
}

// The flag has the opposite sense to PlayGetUp: true here picks the same clip as false there. This
// version just fades and leaves IsRagdoll alone.
void CharacterAnimator::SetGetUp(bool onBack) {
    if (IsDead) return;
    CrossFade(kMove, onBack ? _getUpBackState : _getUpFaceState, 0.2f);
}

void CharacterAnimator::SetDeathValue() {
    // From here on the blend, sprint, ground and get-up setters return early, so they do not fade
    // the death pose away.
    IsDead = true;
    CrossFade(kMove, _deathState, 0.2f);
}

// Prepares the vehicle states for a type and must run before PlayEnterSequence, which chooses its
// sequence by the type stored here. A missing profile is logged and leaves the present states in
// place.
void CharacterAnimator::GatherVehicleData(VehicleType type) {
    engine::AnimationPlayer* player = player_.Get();
    if (!player) return;
    _vehicleType = type;
    const VehicleAnimationProfile* profile = data ? data->GetProfile(type) : nullptr;
    if (profile) {
        ReplaceOrCreate(_enterVehicleState, kVehicle, profile->EnterClip);
        ReplaceOrCreate(_exitVehicleState, kVehicle, profile->ExitClip);
        _drivingState = player->GetOrCreateState(kVehicle, profile->DrivingClip);
        if (!profile->ReverseClip.empty()) ReplaceOrCreate(_reverseState, kVehicle, profile->ReverseClip);
    } else {
        GT_LOG_ERROR("cannot found profile!");
    }
    // The entry and exit sequences change the playback speed, so each new setup puts it back to 1.
    for (const auto& s : {_enterVehicleState, _exitVehicleState, _drivingState})
        if (s) s->SetSpeed(1);
}

void CharacterAnimator::PlayEnterSequence(bool IsHijack) {
    if (!_enterVehicleState) {
        GT_LOG_WARNING("CharacterAnimator on " << GetGameObject().GetName()
                                               << ": no vehicle profile, entry not shown");
        return;
    }
    // Callbacks of an interrupted sequence would otherwise fire twice.
    _enterVehicleState->ClearEvents();
    if (_hijackState) _hijackState->ClearEvents();
    // Every type other than CAR takes the motorbike sequence.
    if (_vehicleType == VehicleType::CAR)
        CarSequenceEnter(IsHijack);
    else
        MotorbikeSequenceEnter(IsHijack);
}

// A plain entry runs through to the driving pose with a door cue at 0.2 and 0.8. A hijack breaks
// the entry off at 0.4, plays the hijack clip and lets ResumeCarEntry finish.
void CharacterAnimator::CarSequenceEnter(bool isHijack) {
    AnimationStatePtr enter = _enterVehicleState;
    if (!enter) return;
    // States keep their callbacks: capture them weakly so that no state owns itself.
    std::weak_ptr<engine::AnimationState> weakEnter = enter;
    engine::Ref<CharacterAnimator> self(this);
    CrossFade(kVehicle, enter, 0.2f);
    enter->SetSpeed(multiplier);
    enter->SetNormalizedTime(0);
    enter->AddEvent(0.2f, [self] {
        if (CharacterAnimator* a = self.Get()) a->Raise(CharacterAnimationAudio::OPEN_DOOR);
    });
    if (!isHijack) {
        enter->SetEndTime(0.95f);
        enter->AddEvent(0.8f, [self] {
            if (CharacterAnimator* a = self.Get()) a->Raise(CharacterAnimationAudio::CLOSE_DOOR);
        });
        enter->SetEndCallback([self, weakEnter] {
            if (auto e = weakEnter.lock()) e->ClearEvents();
            if (CharacterAnimator* a = self.Get()) a->CrossFade(kVehicle, a->_drivingState, 0.2f);
        });
        return;
    }
    enter->SetEndTime(0.4f);
    enter->SetEndCallback([self, weakEnter] {
        CharacterAnimator* a = self.Get();
        AnimationStatePtr e = weakEnter.lock();
        if (!a || !e) return;
        // Drops the door cue and this callback, so the resumed entry can set its own ending.
        e->ClearEvents();
        AnimationStatePtr hijack = a->_hijackState;
        if (!hijack) {
            a->ResumeCarEntry();
            return;
        }
        a->CrossFade(kVehicle, hijack, 0.1f);
        hijack->SetSpeed(1.5f);
        hijack->SetEndTime(0.8f);
        std::weak_ptr<engine::AnimationState> weakHijack = hijack;
        hijack->SetEndCallback([self, weakHijack] {
            if (auto h = weakHijack.lock()) h->ClearEvents();
            if (CharacterAnimator* b = self.Get()) b->ResumeCarEntry();
        });
    });
}

// Second part of a hijack: picks the entry clip up again at 0.3. The cues were cleared by then, so
// the end callback raises the closing door itself.
void CharacterAnimator::ResumeCarEntry() {
    AnimationStatePtr enter = _enterVehicleState;
    if (!enter) return;
    std::weak_ptr<engine::AnimationState> weakEnter = enter;
    engine::Ref<CharacterAnimator> self(this);
    CrossFade(kVehicle, enter, 0.2f);
    enter->SetSpeed(multiplier);
    enter->SetNormalizedTime(0.3f);
    enter->SetEndCallback([self, weakEnter] {
        CharacterAnimator* a = self.Get();
        if (!a) return;
        a->CrossFade(kVehicle, a->_drivingState, 0.2f);
        if (auto e = weakEnter.lock()) e->RemoveEndCallback();
        a->Raise(CharacterAnimationAudio::CLOSE_DOOR);
    });
}

// Unlike the car, the hijack clip comes first and the entry follows it, with no door cues. Without
// a hijack state a hijack is shown as a plain entry.
void CharacterAnimator::MotorbikeSequenceEnter(bool isHijack) {
    AnimationStatePtr enter = _enterVehicleState;
    if (!enter) return;
    std::weak_ptr<engine::AnimationState> weakEnter = enter;
    engine::Ref<CharacterAnimator> self(this);
    auto toDriving = [self, weakEnter](float fade) {
        if (CharacterAnimator* a = self.Get()) a->CrossFade(kVehicle, a->_drivingState, fade);
        if (auto e = weakEnter.lock()) e->ClearEvents();
    };
    AnimationStatePtr hijack = _hijackState;
    // A plain entry goes to the driving pose over 0.1, the one after a hijack over 0.2.
    if (!isHijack || !hijack) {
        CrossFade(kVehicle, enter, 0.2f);
        enter->SetSpeed(multiplier);
        enter->SetEndCallback([toDriving] { toDriving(0.1f); });
        return;
    }
    CrossFade(kVehicle, hijack, 0.1f);
    hijack->SetNormalizedTime(0);
    hijack->SetSpeed(1.5f);
    std::weak_ptr<engine::AnimationState> weakHijack = hijack;
    hijack->SetEndCallback([self, weakEnter, weakHijack, toDriving] {
        CharacterAnimator* a = self.Get();
        AnimationStatePtr e = weakEnter.lock();
        if (!a || !e) return;
        a->CrossFade(kVehicle, e, 0.2f);
        e->SetEndTime(0.9f);
        if (auto h = weakHijack.lock()) h->ClearEvents();
        e->SetEndCallback([toDriving] { toDriving(0.2f); });
    });
}

void CharacterAnimator::PlayExitSequence() {
    AnimationStatePtr exit = _exitVehicleState;
    if (!exit) {
        GT_LOG_WARNING("CharacterAnimator on " << GetGameObject().GetName()
                                               << ": no vehicle profile, exit not shown");
        return;
    }
    // Clearing comes before the events are added; otherwise cues from an interrupted exit would
    // sound twice.
    exit->ClearEvents();
    CrossFade(kVehicle, exit, 0.2f);
    exit->SetNormalizedTime(0);
    exit->SetSpeed(multiplier);
    engine::Ref<CharacterAnimator> self(this);
    std::weak_ptr<engine::AnimationState> weakExit = exit;
    exit->AddEvent(0.05f, [self] {
        if (CharacterAnimator* a = self.Get()) a->Raise(CharacterAnimationAudio::OPEN_DOOR);
    });
    exit->AddEvent(0.8f, [self] {
        if (CharacterAnimator* a = self.Get()) a->Raise(CharacterAnimationAudio::CLOSE_DOOR);
    });
    exit->SetEndCallback([self, weakExit] {
        // The exit plays on the vehicle layer, but its end fades the movement layer back to the
        // movement mixer.
        if (CharacterAnimator* a = self.Get()) a->CrossFade(kMove, a->_moveState, 0.3f);
        if (auto e = weakExit.lock()) e->ClearEvents();
    });
}

// A vehicle without a reverse state shows the driving pose in both directions.
void CharacterAnimator::PlayAccelerate(bool reverse) {
    if (reverse && _reverseState)
        CrossFade(kVehicle, _reverseState, 0.2f);
    else
        CrossFade(kVehicle, _drivingState, 0.2f);
}

// Sets both blends to standing at once, without the easing of SetMoveBlendValue.
void CharacterAnimator::ResetParam() {
    if (_moveState) _moveState->SetParameter({0, 0});
    if (_moveMeleeState) _moveMeleeState->SetParameter({0, 0});
}

// The weight takes effect immediately; EaseLayerWeight is the gradual way.
void CharacterAnimator::SetTargetLayerWeight(int layer, float weight) {
    UpdateLayerWeight(layer, weight);
}

void CharacterAnimator::UpdateLayerWeight(int layer, float targetWeight) {
    engine::AnimationPlayer* player = player_.Get();
    if (!player) return;
    if (layer < 0 || layer >= kLayerCount) {
        GT_CLOG_WARNING("no layer " << layer);
        return;
    }
    player->SetLayerWeight(layer, targetWeight);
}

float CharacterAnimator::LayerWeight(int layer) const {
    engine::AnimationPlayer* player = player_.Get();
    // The result 0 can mean a silent layer, a bad index or no player; unlike the setter, it logs
    // nothing.
    if (!player || layer < 0 || layer >= kLayerCount) return 0;
    return player->LayerWeight(layer);
}
