/*
 * Registers the animator's data records and the controller asset with the type system, pairing
 * each data member with the string that names it. The records nest: a controller holds parameters
 * and layers, a layer holds states and transitions, and a transition holds conditions. No state
 * machine logic runs here.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

GT_DEFINE_TYPE(AnimatorParameter, "AnimatorParameter") {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultValue", &AnimatorParameter::defaultValue);
}

GT_DEFINE_TYPE(AnimatorCondition, "AnimatorCondition") {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

GT_DEFINE_TYPE(AnimatorTransition, "AnimatorTransition") {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("duration", &AnimatorTransition::duration)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf)
        .Field("conditions", &AnimatorTransition::conditions);
}

// Clips, mixers and parameters are held as strings, so a state record owns no loaded asset.
GT_DEFINE_TYPE(AnimatorStateDef, "AnimatorStateDef") {
    t.Field("name", &AnimatorStateDef::name)
        .Field("clip", &AnimatorStateDef::clip)
        .Field("mixer", &AnimatorStateDef::mixer)
        .Field("parameterX", &AnimatorStateDef::parameterX)
        .Field("parameterY", &AnimatorStateDef::parameterY)
        .Field("speed", &AnimatorStateDef::speed)
        .Field("speedParameter", &AnimatorStateDef::speedParameter);
}

// Transitions and defaultState refer to states by name. Renaming an entry in states means changing
// every from, to and defaultState that uses the old name.
GT_DEFINE_TYPE(AnimatorLayerDef, "AnimatorLayerDef") {
    t.Field("name", &AnimatorLayerDef::name)
        .Field("weight", &AnimatorLayerDef::weight)
        .Field("additive", &AnimatorLayerDef::additive)
        .Field("mask", &AnimatorLayerDef::mask)
        .Field("defaultState", &AnimatorLayerDef::defaultState)
        .Field("states", &AnimatorLayerDef::states)
        .Field("transitions", &AnimatorLayerDef::transitions);
}

GT_DEFINE_TYPE(AnimatorController, "AnimatorController") {
    t.Field("parameters", &AnimatorController::parameters).Field("layers", &AnimatorController::layers);
}

}  // namespace engine
