#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter {
    GT_RECORD(AnimatorParameter)
public:
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: non-zero is true
};

enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

struct AnimatorCondition {
    GT_RECORD(AnimatorCondition)
public:
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// From a state ("" or "Any" for any state) to another, when every condition holds and, with
// hasExitTime, once the state's normalised time reaches exitTime. duration is in seconds.
struct AnimatorTransition {
    GT_RECORD(AnimatorTransition)
public:
    std::string from;
    std::string to;
    float duration = 0.25f;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false;
    std::vector<AnimatorCondition> conditions;
};

// A state plays a clip, or a directional mixer whose parameter comes from two float parameters.
struct AnimatorStateDef {
    GT_RECORD(AnimatorStateDef)
public:
    std::string name;
    std::string clip;
    std::string mixer;
    std::string parameterX;
    std::string parameterY;
    float speed = 1;
    std::string speedParameter;  // multiplies speed when set
};

struct AnimatorLayerDef {
    GT_RECORD(AnimatorLayerDef)
public:
    std::string name;
    float weight = 1;
    bool additive = false;
    std::string mask;          // address of an AvatarMask
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
};

// The data of a parameter-driven Animator: parameters and layered state machines.
class AnimatorController : public Asset {
    GT_TYPE(AnimatorController, Asset)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;
};

}  // namespace engine
