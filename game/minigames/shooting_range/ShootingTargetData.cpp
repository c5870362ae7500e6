#include "game/minigames/shooting_range/ShootingTargetData.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"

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

std::string ShootingTargetData::Problem() const {
    if (MaxTime <= 0) return "MaxTime: must be above 0";
    if (MinInterval > MaxInverval) return "MinInterval: above MaxInverval";
    if (NumberOfTarget() > 0 && TargetTemplate.Empty()) return "TargetTemplate: missing";
    return {};
}

engine::Routine ShootingTargetData::SpawnWithRandomIntervalIE(SpawnedAction onCompleted) {
    spawnedTargets.assign(static_cast<size_t>(NumberOfTarget()), {});
    const glm::quat upright(1, 0, 0, 0);
    size_t next = 0;
    auto place = [&](const glm::vec3& at) -> engine::GameObject* {
        engine::GameObject* obj = engine::Instantiate(TargetTemplate, at, upright, nullptr, true);
        if (!obj) GT_LOG_ERROR("target template '" << TargetTemplate.address << "' did not load");
        spawnedTargets[next++] = obj;
        return obj;
    };
    for (const glm::vec3& post : normalPosts) {
        co_await engine::WaitForSeconds(engine::Random::Range(MinInterval, MaxInverval));
        place(post);
    }
    for (const MovingTarget& moving : movingPosts) {
        co_await engine::WaitForSeconds(engine::Random::Range(MinInterval, MaxInverval));
        if (engine::GameObject* obj = place(moving.startPost)) {
            engine::Transform& t = obj->GetTransform();
            glm::vec3 end = t.GetPosition();
            end.x = moving.endPost.x;
            engine::Move(t, end, moving.duration).SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    if (onCompleted) onCompleted(spawnedTargets);
}
