#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationPlayer;
class AnimatorController;
struct AnimatorStateDef;
struct AnimatorTransition;

// A parameter-driven state machine over the AnimationPlayer on its object (added when
// missing). Each frame, before the players pose, every layer takes the first transition whose
// conditions hold (any-state transitions first, then the current state's, in data order) and
// cross-fades to its state; a trigger is used up by the transition that reads it.
// Switching the Animator off switches its player off, so the pose holds.
class Animator : public Component {
    GT_TYPE(Animator, Component)
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    void SetController(std::shared_ptr<AnimatorController> c);

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Jumps or fades to a state by name; false (logged) for an unknown name.
    bool Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    bool CrossFade(const std::string& state, float duration, int layer = 0);
    std::string GetCurrentStateName(int layer = 0) const;
    float GetCurrentNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    AnimationPlayer* Player() const { return player_; }
    void UpdateStateMachine(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        int type = 0;
        float value = 0;
    };
    struct Layer {
        std::vector<AnimationStatePtr> states;
        std::map<std::string, int> byName;
        int current = -1;
    };
    void Build();
    Param* FindParam(const std::string& name, int type, bool warn);
    const Param* FindParam(const std::string& name) const;
    bool Holds(const AnimatorTransition& t, const Layer& layer);
    void Enter(int layerIndex, int state, float duration);

    AnimationPlayer* player_ = nullptr;
    Ref<Component> playerRef_;
    std::map<std::string, Param> params_;
    std::vector<Layer> layers_;
    std::set<std::string> warned_;
    bool built_ = false;
};

}  // namespace engine
