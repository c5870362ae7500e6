#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "tests/support/WorldFixture.h"

namespace anim_test {

// A clip turning one bone about X from a to b degrees over length seconds.
inline std::shared_ptr<engine::AnimationClip> Swing(const std::string& bone, float a, float b,
                                                    float length = 1, bool loop = false) {
    auto c = std::make_shared<engine::AnimationClip>();
    c->SetName("swing " + bone);
    c->length = length;
    c->loop = loop;
    c->curves.push_back({bone, {0, length}, {{a, 0, 0}, {b, 0, 0}}, {}, {}});
    c->Prepare();
    return c;
}

// A clip holding one bone at a fixed X angle.
inline std::shared_ptr<engine::AnimationClip> Hold(const std::string& bone, float degrees, float length = 1,
                                                   bool loop = true) {
    return Swing(bone, degrees, degrees, length, loop);
}

// X angle of a bone's local rotation, in (-180, 180].
inline float PitchOf(engine::Transform* t) {
    const float x = engine::math::ToEulerDegrees(t->GetLocalRotation()).x;
    return x > 180 ? x - 360 : x;
}

// A mannequin with a player, stepped by the headless world.
class AnimFixture : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        character = CreateObject("Character");
        bonesList = engine::BuildSkeleton(*character, *engine::Skeleton::Mannequin());
        player = character->AddComponent<engine::AnimationPlayer>();
    }
    engine::Transform* Bone(const std::string& name) { return player->FindBone(name); }

    engine::GameObject* character = nullptr;
    std::vector<engine::Transform*> bonesList;
    engine::AnimationPlayer* player = nullptr;
};

}  // namespace anim_test
