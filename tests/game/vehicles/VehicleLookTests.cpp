/*
 * Checks how ApplyCustomize writes paint colours into a renderer's material property block. One
 * part and one renderer go through three calls in a row, and the block is read back after each, so
 * the later checks build on what the earlier calls left behind.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/VehicleCustomizePart.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

class VehicleLookTest : public gridtown::testing::WorldFixture {};

TEST_F(VehicleLookTest, PropertyBlockWritesKeepOrClearDecals) {
    GameObject* car = CreateObject("car");
    auto* part = car->AddComponent<VehicleCustomizePart>();
    auto* body = car->AddComponent<MeshRenderer>();
    part->affectRenderers.push_back(body);
    // Put on the renderer before the first call, so a write that replaced the whole block would
    // lose the 0.7.
    MaterialPropertyBlock keep;
    keep.SetFloat("_Glossiness", 0.7f);
    body->SetPropertyBlock(keep);

    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), green(0, 1, 0, 1);
    part->ApplyCustomize(nullptr, red, blue, green);
    MaterialPropertyBlock b;
    body->GetPropertyBlock(b);
    EXPECT_EQ(b.GetColor("_Color"), red);
    EXPECT_EQ(b.GetColor("_DecalPColor"), blue);
    EXPECT_EQ(b.GetColor("_DecalSColor"), green);
    EXPECT_FLOAT_EQ(b.GetFloat("_Glossiness"), 0.7f);  // read back before writing

    part->ApplyCustomize(nullptr, blue);  // the two-argument form keeps the decals
    b.Clear();
    body->GetPropertyBlock(b);
    EXPECT_EQ(b.GetColor("_Color"), blue);
    EXPECT_EQ(b.GetColor("_DecalPColor"), blue);

    part->ApplyCustomize(nullptr, red, std::nullopt);  // a look without decals clears them
    b.Clear();
    body->GetPropertyBlock(b);
    // Cleared means zero in all four channels, alpha included; opaque black would fail.
    EXPECT_EQ(b.GetColor("_DecalPColor"), Color(0, 0, 0, 0));
    EXPECT_EQ(b.GetColor("_DecalSColor"), Color(0, 0, 0, 0));
}
