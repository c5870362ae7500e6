/*
 * Drives an AnimationPlayer from a controller's parameters, states and transitions. Build copies
 * the parameter defaults and creates one player state per controller state, keeping layer and
 * state indices equal on both sides, and the other methods rely on that match. Each update tests
 * the transitions of every layer, enters at most one target per layer through Enter, and then
 * refreshes mixer parameters and speeds. Time itself is advanced by the player, so the state
 * machine only reads it.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AvatarMask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

GT_DEFINE_TYPE(Animator, "Animator") {
    t.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

void Animator::Awake() {
    // Uses the player already on this object, or adds one. playerRef_ tracks the same component
    // and is what the other methods test before using the raw pointer player_.
    player_ = GetComponent<AnimationPlayer>();
    if (!player_) player_ = GetGameObject().AddComponent<AnimationPlayer>();
    playerRef_ = Ref<Component>(player_);
}

void Animator::OnEnable() {
    if (AnimationSystem* s = AnimationSystem::Current()) s->Add(this);
    // The player is switched on and off together with the animator.
    if (playerRef_) player_->SetEnabled(true);
}

void Animator::OnDisable() {
    if (AnimationSystem* s = AnimationSystem::Current()) s->Remove(this);
    if (playerRef_) player_->SetEnabled(false);
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    // Clearing the flag makes Build start over with the new controller's parameters and layers.
    built_ = false;
    Build();
}

void Animator::Build() {
    // Without a player, built_ stays false, so a later Play, CrossFade or update tries again. Once
    // a player exists, the flag is set even for a null controller, and only SetController clears
    // it.
    if (built_ || !playerRef_) return;
    built_ = true;
    params_.clear();
    layers_.clear();
    if (!controller) return;
    for (const auto& p : controller->parameters)
        params_[p.name] = Param{static_cast<int>(p.type), p.defaultValue};
    player_->ReserveLayers(static_cast<int>(controller->layers.size()));
    for (size_t li = 0; li < controller->layers.size(); ++li) {
        const auto& def = controller->layers[li];
        const int index = static_cast<int>(li);
        AnimationLayer* pl = player_->GetLayer(index);
        // A layer the player refuses ends the build, so layers_ can be shorter than the
        // controller's list. The update loop checks both sizes for this reason.
        if (!pl) break;
        pl->SetWeight(def.weight);
        pl->SetAdditive(def.additive);
        if (!def.mask.empty()) pl->SetMask(AvatarMask::Load(def.mask));
        Layer layer;
        for (const auto& s : def.states) {
            AnimationStatePtr st =
                !s.mixer.empty() ? pl->GetOrCreateMixer(s.mixer) : pl->GetOrCreateState(s.clip);
            // A state without a clip still takes its slot; skipping it would shift every later
            // index away from the controller's states.
            if (!st) {
                GT_CLOG_ERROR("state " << s.name << " has no clip");
                st = pl->GetOrCreateState("");
            }
            // If two states share a name, the later one is found by it.
            layer.byName[s.name] = static_cast<int>(layer.states.size());
            layer.states.push_back(st);
        }
        // The layer has to be stored before Enter, which looks it up in layers_.
        layers_.push_back(std::move(layer));
        // The layer starts in its named default state, or in its first state when the name is
        // empty or unknown. A layer without states enters nothing.
        int first = def.states.empty() ? -1 : 0;
        if (!def.defaultState.empty()) {
            auto it = layers_.back().byName.find(def.defaultState);
            if (it != layers_.back().byName.end()) first = it->second;
        }
        if (first >= 0) Enter(index, first, 0);
    }
}

Animator::Param* Animator::FindParam(const std::string& name, int type, bool warn) {
    auto it = params_.find(name);
    // A negative type accepts any parameter. Otherwise the type must match, except that 2 and 3,
    // the types of SetBool and SetTrigger, stand in for each other.
    if (it == params_.end() ||
        (type >= 0 && it->second.type != type && !(type == 2 && it->second.type == 3) &&
         !(type == 3 && it->second.type == 2))) {
        // The insert succeeds only the first time, so each name is logged once rather than every
        // frame.
        if (warn && warned_.insert(name).second) GT_CLOG_WARNING("no parameter " << name << " of that type");
        return nullptr;
    }
    return &it->second;
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = FindParam(name, 0, true)) p->value = value;
}
float Animator::GetFloat(const std::string& name) const {
    // The getters do not check the type; an unknown name reads as 0 or false.
    const Param* p = FindParam(name);
    return p ? p->value : 0;
}
void Animator::SetInteger(const std::string& name, int value) {
    // Every parameter type is held as a float, so integers beyond 16777216 may be rounded.
    if (Param* p = FindParam(name, 1, true)) p->value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = FindParam(name);
    // The fraction is cut off toward zero: 2.7 reads as 2.
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = FindParam(name, 2, true)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = FindParam(name);
    return p && p->value != 0;
}
void Animator::SetTrigger(const std::string& name) {
    if (Param* p = FindParam(name, 3, true)) p->value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = FindParam(name, 3, true)) p->value = 0;
}
bool Animator::HasParameter(const std::string& name) const {
    return params_.count(name) > 0;
}

float Animator::GetLayerWeight(int layer) const {
    return playerRef_ ? player_->LayerWeight(layer) : 0;
}
void Animator::SetLayerWeight(int layer, float weight) {
    if (playerRef_) player_->SetLayerWeight(layer, weight);
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    // Building here lets a caller choose a state before the first update.
    Build();
    if (layer < 0 || layer >= LayerCount() || !layers_[layer].byName.count(state)) {
        GT_CLOG_ERROR("no state " << state << " on layer " << layer);
        return false;
    }
    Enter(layer, layers_[layer].byName[state], 0);
    // Enter leaves the time alone when the state is already current, so setting it here is what
    // makes Play restart such a state.
    layers_[layer].states[layers_[layer].current]->SetNormalizedTime(normalizedTime);
    return true;
}

bool Animator::CrossFade(const std::string& state, float duration, int layer) {
    Build();
    if (layer < 0 || layer >= LayerCount() || !layers_[layer].byName.count(state)) {
        GT_CLOG_ERROR("no state " << state << " on layer " << layer);
        return false;
    }
    // Unlike Play, fading to the state that is already current keeps its time.
    Enter(layer, layers_[layer].byName[state], duration);
    return true;
}

std::string Animator::GetCurrentStateName(int layer) const {
    if (!controller || layer < 0 || layer >= LayerCount() || layers_[layer].current < 0) return {};
    return controller->layers[layer].states[layers_[layer].current].name;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount() || layers_[layer].current < 0) return 0;
    return layers_[layer].states[layers_[layer].current]->NormalizedTime();
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= LayerCount() || layers_[layer].current < 0) return false;
    // Looks at the current state's fade only; states still fading out do not count.
    return layers_[layer].states[layers_[layer].current]->IsFading();
}

void Animator::Enter(int layerIndex, int state, float duration) {
    Layer& layer = layers_[layerIndex];
    const AnimationStatePtr& st = layer.states[state];
    // Entering another state starts it from its beginning, keeping any weight it still has.
    if (state != layer.current) st->SetNormalizedTime(0);
    layer.current = state;
    AnimationLayer* pl = player_->GetLayer(layerIndex);
    if (!pl) return;
    // The controller sets layer weights; a transition does not raise them.
    const float weight = pl->Weight();
    if (duration > 0) {
        pl->CrossFade(st, duration);
    } else {
        pl->Play(st);
    }
    pl->SetWeight(weight);
}

bool Animator::Holds(const AnimatorTransition& t, const Layer& layer) {
    // Normalised time keeps growing past 1, so an exit time of 0.8 still holds at 1.3, in the
    // second loop. With no conditions, the exit time alone decides.
    if (t.hasExitTime && layer.current >= 0 && layer.states[layer.current]->NormalizedTime() < t.exitTime)
        return false;
    if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame
    // All conditions must hold, and a parameter that does not exist fails the transition.
    for (const auto& c : t.conditions) {
        const Param* p = FindParam(c.parameter);
        if (!p) return false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (p->value == 0) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (p->value != 0) return false;
                break;
            case AnimatorConditionMode::Greater:
                // Written as a negated comparison so that a NaN value fails, here and for Less.
                if (!(p->value > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(p->value < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                // Equality is exact, with no tolerance.
                if (p->value != c.threshold) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (p->value == c.threshold) return false;
                break;
        }
    }
    return true;
}

void Animator::UpdateStateMachine(float) {
    // Covers a controller that has not been built yet.
    Build();
    if (!controller || !playerRef_) return;
    for (size_t li = 0; li < layers_.size() && li < controller->layers.size(); ++li) {
        Layer& layer = layers_[li];
        const AnimatorLayerDef& def = controller->layers[li];
        const std::string currentName = layer.current >= 0 ? def.states[layer.current].name : std::string();
        const AnimatorTransition* chosen = nullptr;
        int target = -1;
        // The first pass tries transitions from any state and the second those from the current
        // state, so an any-state transition wins even if it is listed later. Within a pass the
        // first that holds is taken.
        for (int pass = 0; pass < 2 && !chosen; ++pass) {
            for (const auto& t : def.transitions) {
                const bool any = t.from.empty() || t.from == "Any";
                if (pass == 0 ? !any : (any || t.from != currentName)) continue;
                auto it = layer.byName.find(t.to);
                if (it == layer.byName.end()) continue;
                // A transition from the current state may lead back to itself. One from any state
                // needs canTransitionToSelf; otherwise a condition that stays true would enter the
                // same state again every frame.
                if (it->second == layer.current && !(pass == 1 || t.canTransitionToSelf)) continue;
                if (!Holds(t, layer)) continue;
                chosen = &t;
                target = it->second;
                break;
            }
        }
        if (chosen) {
            // Only the chosen transition uses up its triggers; others stay set until a transition
            // takes them or ResetTrigger clears them. The reset is immediate, so a higher layer
            // testing the same trigger in this update no longer sees it.
            for (const auto& c : chosen->conditions)
                if (Param* p = FindParam(c.parameter, -1, false); p && p->type == 3) p->value = 0;
            Enter(static_cast<int>(li), target, chosen->duration);
        }
        // Mixer parameters and speeds follow the parameters every frame.
        for (size_t si = 0; si < layer.states.size() && si < def.states.size(); ++si) {
            // Every state is refreshed, not just the current one, so states still fading out
            // follow the parameters too.
            const AnimatorStateDef& sd = def.states[si];
            AnimationState& st = *layer.states[si];
            if (st.IsMixer()) st.SetParameter({GetFloat(sd.parameterX), GetFloat(sd.parameterY)});
            float s = sd.speed * speed;
            // The three factors multiply: 1.5 for the state, 2 for the animator and a parameter of
            // 0.5 give 1.5. A speed parameter that does not exist reads as 0 and holds the state
            // still.
            if (!sd.speedParameter.empty()) s *= GetFloat(sd.speedParameter);
            st.SetSpeed(s);
        }
    }
}

}  // namespace engine
