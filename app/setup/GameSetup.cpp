/*
 * Installs the engine's systems into a world one after another, then routes the game's graphics
 * setting to the engine's quality level. Only the frame trace's outcome reaches the caller.
 */
#include "app/setup/GameSetup.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentScenes.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/RenderTestScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TweenSystem.h"
#include "game/framework/SettingManager.h"
#include "game/player/FrameTrace.h"

namespace gridtown {

bool InstallGameSystems(engine::World& world, const std::string& traceFile, const std::string& inputFile) {
    engine::InstallContent(world);
    // An empty path short-circuits to true: no trace is installed and the result still counts as
    // success. A failure is held until the end instead of returning here.
    const bool traced = traceFile.empty() || InstallFrameTrace(world, traceFile);
    engine::InputSystem* input = engine::InstallInput(world);
    // Needs the input system from the line above.
    if (!inputFile.empty()) input->RunScriptFile(inputFile);
    engine::InstallTweens(world);
    engine::InstallAudio(world);
    engine::PhysicsWorld::Install(world);
    engine::Physics2D::Install(world);
    engine::AnimationSystem::Install(world);
    engine::RegisterRenderTestScene(world);
    // The graphics preset picks the engine's quality level.
    SettingManager::SetQualityLevelHandler([](int level) { engine::QualitySettings::SetQualityLevel(level); });
    return traced;
}

}  // namespace gridtown
