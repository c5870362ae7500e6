/*
 * Checks which listed props stay active by their distance and angle from the main camera. The
 * world is stepped first without a local character and then with one, and only the second run may
 * hide anything.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/world/props/IndestructibleObjectsCulling.h"
#include "tests/game/world/PropTestUtil.h"

namespace {

using props_test::PropFixture;

// Turns a distance and an angle from +z into a ground position: 4 m at 180 degrees gives about (0,
// 0, -4), right behind the camera.
glm::vec3 AtAngle(float metres, float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r) * metres, 0, std::cos(r) * metres};
}

TEST_F(PropFixture, ViewCullingShowsPropsNearAndInFrontOfTheCamera) {
    engine::GameObject* managers = CreateObject("managers");
    auto* registry = managers->AddComponent<EntityManager>();
    auto* culling = managers->AddComponent<IndestructibleObjectsCulling>();
    engine::GameObject* cam = CreateObject("camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();  // looks along +z

    // The cases sit on both sides of each limit: 79.9 degrees is shown and 80 hidden, 39 m is
    // shown and 41 m hidden. At 4.5 m and closer the angle no longer matters.
    const struct {
        glm::vec3 at;
        bool shown;
    } cases[] = {{AtAngle(39, 70), true},  {AtAngle(39, 79.9f), true}, {AtAngle(39, 80), false},
                 {AtAngle(4.5f, 80), true}, {AtAngle(41, 0), false},    {AtAngle(4, 180), true}};
    std::vector<engine::GameObject*> listed;
    for (const auto& c : cases) {
        engine::GameObject* prop = CreateObject("cone");
        prop->GetTransform().SetPosition(c.at);
        culling->AddIndestructible(prop);
        listed.push_back(prop);
    }
    culling->AddIndestructible(listed[0]);
    EXPECT_EQ(culling->indestructibleList.size(), std::size(cases)) << "listed once";

    StepSeconds(0.3f);
    for (engine::GameObject* p : listed) EXPECT_TRUE(p->ActiveSelf()) << "no local character: nothing changes";

    engine::GameObject* player = CreateObject("player");
    auto* character = player->AddComponent<Character>();
    registry->SetLocalCharacter(character);
    StepSeconds(0.3f);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(listed[i]->ActiveSelf(), cases[i].shown) << "case " << i;
}

}  // namespace
