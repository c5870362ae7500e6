#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/framework/commands/IObjectCommand.h"
#include "game/framework/TeleportManager.h"

// The command kinds of the framework. Every UpdateCommand does nothing.

// A new command of a kind registered by name (the fade commands live in the UI library, above
// this one); null, logged, when no such command kind is linked.
std::shared_ptr<IObjectCommand> MakeRegisteredCommand(std::string_view typeName);

class ActionWrapperCommand : public IObjectCommand {
    GT_TYPE(ActionWrapperCommand, IObjectCommand)
public:
    ActionWrapperCommand() = default;
    explicit ActionWrapperCommand(std::function<void()> callback) : OnActionCallback(std::move(callback)) {}

    std::function<void()> OnActionCallback;

    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};

class TeleportObjectCommand : public IObjectCommand {
    GT_TYPE(TeleportObjectCommand, IObjectCommand)
public:
    engine::Ref<engine::Transform> transform;
    glm::vec3 position{0};
    glm::vec3 rotation{0};   // Euler degrees
    glm::vec2 PosCamera{0};  // orbit pose: degrees, 0..1
    // Set by code only: when it returns false the transform stays where it is (the camera is
    // still posed).
    std::function<bool()> CanMove;

    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};

// Switches a HUD part by id; the queue binds it to the HUD's command table.
class ActiveFunctionCommand : public IObjectCommand {
    GT_TYPE(ActiveFunctionCommand, IObjectCommand)
public:
    std::string objectId;
    bool isEnable = false;
    std::function<void(const std::string&, bool)> OnActivateObject;

    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};

// Switches an object of the mini-game scene by id; the queue binds it to the scene's table.
class ActiveObjectCommand : public IObjectCommand {
    GT_TYPE(ActiveObjectCommand, IObjectCommand)
public:
    std::string objectId;
    bool isEnable = false;
    std::function<void(const std::string&, bool)> OnActivateObject;

    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};

// Loads or unloads a scene additively; complete once the engine's operation is done. A load or
// unload the engine refuses completes at once.
class LoadSceneCommand : public IObjectCommand {
    GT_TYPE(LoadSceneCommand, IObjectCommand)
public:
    std::string sceneLoad;
    bool isLoad = true;
    std::shared_ptr<engine::AsyncOperation> opt;

    void Start() override;
    bool IsComplete() const override { return refused_ || (opt && opt->IsDone()); }
    void UpdateCommand() override {}
    // Refused, or done without a scene.
    bool LoadFailed() const { return refused_ || (opt && opt->IsDone() && opt->Failed()); }

private:
    bool refused_ = false;
};

// Raises the teleport manager's landmark event.
class OnTeleportCommand : public IObjectCommand {
    GT_TYPE(OnTeleportCommand, IObjectCommand)
public:
    OnTeleportEvt::MapID idLandMark = OnTeleportEvt::MapID::HIDEOUT;
    bool isEnter = false;

    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};

class PlayerDeathCommand : public IObjectCommand {
    GT_TYPE(PlayerDeathCommand, IObjectCommand)
public:
    void Start() override;
    bool IsComplete() const override { return true; }
    void UpdateCommand() override {}
};
