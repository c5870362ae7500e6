/*
 * Implements the framework's command kinds and registers their fields for content. The work
 * happens in Start, which the queue calls when a command's turn comes; only LoadSceneCommand can
 * stay unfinished after that, and it reports completion through its operation or its refusal flag.
 * Commands that act on the camera manager or the teleport manager skip that step when the manager
 * is absent.
 */
#include "game/framework/commands/Commands.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/CameraManager.h"

GT_DEFINE_TYPE(IObjectCommand, "IObjectCommand") {}

GT_DEFINE_TYPE(ActionWrapperCommand, "ActionWrapperCommand") {}

void ActionWrapperCommand::Start() {
    if (OnActionCallback) OnActionCallback();
}

GT_DEFINE_TYPE(TeleportObjectCommand, "TeleportObjectCommand") {
    t.Field("transform", &TeleportObjectCommand::transform)
        .Field("position", &TeleportObjectCommand::position)
        .Field("rotation", &TeleportObjectCommand::rotation)
        .Field("PosCamera", &TeleportObjectCommand::PosCamera);
}

std::shared_ptr<IObjectCommand> MakeRegisteredCommand(std::string_view typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    std::unique_ptr<engine::Record> record = type && type->createRecord ? type->createRecord() : nullptr;
    // The unique_ptr owns the record until the cast has succeeded, so a registered type that is
    // not a command is freed on return. After that, ownership passes to the shared_ptr.
    auto* cmd = dynamic_cast<IObjectCommand*>(record.get());
    if (!cmd) {
        GT_LOG_ERROR("MakeRegisteredCommand: no command kind '" << typeName << "'");
        return nullptr;
    }
    record.release();
    return std::shared_ptr<IObjectCommand>(cmd);
}

void TeleportObjectCommand::Start() {
    if (CanMove && !CanMove()) {
        // The caller logged why.
    } else if (engine::Transform* t = transform.Get()) {
        t->SetPosition(position);
        t->SetEulerAngles(rotation);
    } else {
        GT_LOG_ERROR("TeleportObjectCommand has no transform to move");
    }
    // Reached from all three branches, so the camera is posed even when nothing was moved.
    if (CameraManager* cam = CameraManager::Instance()) cam->CustomSetPosCamTPS(PosCamera.x, PosCamera.y);
}

GT_DEFINE_TYPE(ActiveFunctionCommand, "ActiveFunctionCommand") {
    t.Field("objectId", &ActiveFunctionCommand::objectId).Field("isEnable", &ActiveFunctionCommand::isEnable);
}

// Without a binding this does nothing and the command still counts as complete, so the queue moves
// on.
void ActiveFunctionCommand::Start() {
    if (OnActivateObject) OnActivateObject(objectId, isEnable);
}

GT_DEFINE_TYPE(ActiveObjectCommand, "ActiveObjectCommand") {
    t.Field("objectId", &ActiveObjectCommand::objectId).Field("isEnable", &ActiveObjectCommand::isEnable);
}

void ActiveObjectCommand::Start() {
    if (OnActivateObject) OnActivateObject(objectId, isEnable);
}

GT_DEFINE_TYPE(LoadSceneCommand, "LoadSceneCommand") {
    t.Field("sceneLoad", &LoadSceneCommand::sceneLoad).Field("isLoad", &LoadSceneCommand::isLoad);
}

void LoadSceneCommand::Start() {
    GT_LOG_ERROR("Try to run load scene command!");
    // The same command object can be started again; without this reset an old refusal or a
    // finished operation would make IsComplete true too early.
    refused_ = false;
    opt.reset();
    engine::World* world = engine::World::Current();
    if (!world) {
        GT_CLOG_ERROR("no world to load '" << sceneLoad << "' in");
        // Each refusal sets the flag, because a command with neither the flag nor an operation
        // would never complete and would hold up the queue.
        refused_ = true;
        return;
    }
    engine::SceneManager& scenes = world->Scenes();
    if (isLoad) {
        if (!scenes.HasScene(sceneLoad)) {
            GT_CLOG_ERROR("no scene named '" << sceneLoad << "' to load");
            refused_ = true;
            return;
        }
        opt = scenes.LoadSceneAsync(sceneLoad, engine::LoadSceneMode::Additive);
    } else {
        opt = scenes.UnloadSceneAsync(sceneLoad);
    }
    if (!opt || opt->Failed()) {
        GT_CLOG_ERROR("the " << (isLoad ? "load" : "unload") << " of '" << sceneLoad << "' was refused");
        refused_ = true;
        return;
    }
    // Recorded once the engine has accepted the request, not when it finishes, so the list can
    // name a scene that is still loading.
    if (TeleportManager* teleports = TeleportManager::Instance()) {
        if (isLoad)
            teleports->AddSceneLoading(sceneLoad);
        else
            teleports->RemoveSceneLoading(sceneLoad);
    }
}

GT_DEFINE_TYPE(OnTeleportCommand, "OnTeleportCommand") {
    t.Field("idLandMark", &OnTeleportCommand::idLandMark).Field("isEnter", &OnTeleportCommand::isEnter);
}

void OnTeleportCommand::Start() {
    TeleportManager* teleports = TeleportManager::Instance();
    if (teleports && !teleports->OnTeleportEvt.Empty())
        teleports->OnTeleportEvt.Raise(OnTeleportEvt{idLandMark, isEnter});
}

GT_DEFINE_TYPE(PlayerDeathCommand, "PlayerDeathCommand") {}

// Puts the skybox back behind the camera and forgets the interior scenes; no scene is unloaded
// here.
void PlayerDeathCommand::Start() {
    if (CameraManager* cam = CameraManager::Instance()) cam->SetCameraClearFlag(CameraClearFlags::Skybox);
    if (TeleportManager* teleports = TeleportManager::Instance()) teleports->ClearSceneLoading();
}
