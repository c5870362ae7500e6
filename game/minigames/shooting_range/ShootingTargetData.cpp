/*
 * Registers the fields of a range stage and checks whether a stage can run with them.
 */
#include "game/minigames/shooting_range/ShootingTargetData.h"

GT_DEFINE_TYPE(ShootingTargetData::MovingTarget, "ShootingTargetData.MovingTarget") {
    t.Field("startPost", &ShootingTargetData::MovingTarget::startPost)
        .Field("endPost", &ShootingTargetData::MovingTarget::endPost)
        .Field("duration", &ShootingTargetData::MovingTarget::duration);
}

GT_DEFINE_TYPE(ShootingTargetData, "ShootingTargetData") {
    t.Field("TargetTemplate", &ShootingTargetData::TargetTemplate)
        .Field("Instruction", &ShootingTargetData::Instruction)
        .Field("MaxTime", &ShootingTargetData::MaxTime)
        .Field("normalPosts", &ShootingTargetData::normalPosts)
        .Field("movingPosts", &ShootingTargetData::movingPosts)
        .Field("MinInterval", &ShootingTargetData::MinInterval)
        .Field("MaxInverval", &ShootingTargetData::MaxInverval);
}

// Reports the first rule that fails, in the order below. Equal intervals pass, so 2 and 2 is
// accepted, while 3 and 2 gives the MinInterval message.
std::string ShootingTargetData::Problem() const {
    if (MaxTime <= 0) return "MaxTime: must be above 0";
    if (MinInterval > MaxInverval) return "MinInterval: above MaxInverval";
    // The template is needed only when there are posts, normal or moving; without posts its
    // absence is accepted.
    if (NumberOfTarget() > 0 && TargetTemplate.Empty()) return "TargetTemplate: missing";
    return {};
}
