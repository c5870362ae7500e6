// Particles, lines, trails and sprites on the null backend.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace gridtown::testing {
namespace {

using namespace engine;

class Effects : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Screen::SetSize(320, 240);
        render = InstallRender(World());
        AddCamera({0, 0, -10}, {0, 0, 0});
    }
    // The cast is unchecked and holds as long as InstallRender sets up the null backend.
    NullBackend& Null() { return static_cast<NullBackend&>(render->Backend()); }
    RenderSystem* render = nullptr;
};

TEST_F(Effects, ParticlesEmitBurstAgeAndStopDisablesTheObject) {
    GameObject* go = CreateObject("Sparks");
    go->SetActive(false);  // configured before it first wakes, as content would
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // 50 a second times 0.02 s gives one particle per frame.
    ps->emissionRate = 50;  // one per 0.02 s frame
    ps->bursts = {ParticleBurst{}};
    ps->bursts[0].count = 20;
    ps->startLifetime = 0.5f;
    ps->stopAction = ParticleStopAction::Disable;
    go->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play();
    // Ten frames emit 10 particles on top of the burst of 20. A lifetime of 0.5 s is 25 frames, so
    // none has died yet and the count is 30.
    StepFrames(10);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 30) << "the burst plus one a frame";
    EXPECT_EQ(Null().Draws().size(), 1u) << "all particles in one draw";

    // Stop ends emission but lets living particles age out, so the system is no longer playing yet
    // still alive, and its object stays active until they are gone.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(go->ActiveSelf());
    // 30 frames are 0.6 s, past the 0.5 s lifetime of even the newest particle.
    StepFrames(30);  // longer than a lifetime
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(go->ActiveSelf()) << "stopAction Disable once the last particle died";

    ps->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying()) << "plays on enable";
    // The burst of 20 alone would exceed this limit, so the count must stay at 5.
    ps->maxParticles = 5;
    StepFrames(3);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(Effects, NonLoopingSystemsEndAfterTheirDuration) {
    auto* ps = CreateObject("Puff")->AddComponent<ParticleSystem>();
    ps->looping = false;
    // At 0.02 s a frame this is 5 frames: after 4 the system still plays, after 8 it has ended.
    // The last particles live another 0.1 s, and the 10 further frames outlast them.
    ps->duration = 0.1f;
    ps->startLifetime = 0.1f;
    StepFrames(4);
    EXPECT_TRUE(ps->IsPlaying());
    StepFrames(4);
    EXPECT_FALSE(ps->IsPlaying());
    StepFrames(10);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Effects, LinesAndTrailsBuildRibbons) {
    auto* line = CreateObject("Line")->AddComponent<LineRenderer>();
    line->positions = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    GameObject* mover = CreateObject("Mover");
    auto* trail = mover->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    // One new point per frame. Four frames take 0.08 s, less than the trail's 0.1 s, so no point
    // has expired when they are counted.
    for (int i = 0; i < 4; ++i) {
        mover->GetTransform().SetPosition({i * 0.5f, 0, 0});
        StepFrames(1);
    }
    EXPECT_EQ(trail->PositionCount(), 4);
    ASSERT_EQ(Null().Draws().size(), 2u);
    // A ribbon has two vertices for each point, one per side, so the count must be even.
    for (const auto& d : Null().Draws()) EXPECT_EQ(d.mesh->Vertices().size() % 2, 0u);
    StepFrames(10);  // standing still: the old points expire
    // While it emits, the trail keeps a point at the object's present position, so it shrinks to 1
    // and not to 0.
    EXPECT_EQ(trail->PositionCount(), 1);

    line->positions.resize(1);
    StepFrames(1);
    EXPECT_TRUE(Null().Draws().empty()) << "a single point draws nothing";

    // A point added by hand (a tracer's muzzle end) joins the trail and expires like the others.
    trail->emitting = false;
    // Emission is off first, so no automatic point can join the two added by hand, and the count
    // can fall to 0.
    trail->Clear();
    trail->AddPosition({0, 0, 0});
    trail->AddPosition({0, 0, 5});
    EXPECT_EQ(trail->PositionCount(), 2);
    StepFrames(10);
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(Effects, SpritesAreSizedByPixelsPerUnitAndCarryTheirTexture) {
    auto tex = std::make_shared<Texture2D>(200, 100);
    auto* sr = CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    // 100 pixels per unit turn the 200 by 100 texture into a sprite of 2 by 1 units.
    sr->sprite = Sprite::Create(tex, 100);
    Bounds b;
    ASSERT_TRUE(sr->GetWorldBounds(b));
    EXPECT_NEAR(b.Size().x, 2, 1e-4f);
    EXPECT_NEAR(b.Size().y, 1, 1e-4f);
    StepFrames(1);
    ASSERT_EQ(Null().Draws().size(), 1u);
    EXPECT_EQ(Null().Draws()[0].material->GetShader()->Kind(), ShaderKind::Sprite);
    // Without a sprite the renderer stays on its object but must submit nothing.
    sr->sprite.reset();
    StepFrames(1);
    EXPECT_TRUE(Null().Draws().empty());
}

}  // namespace
}  // namespace gridtown::testing
