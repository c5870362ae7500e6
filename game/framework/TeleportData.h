#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "game/framework/CameraManager.h"
#include "game/framework/commands/IObjectCommand.h"

// One place the player is sent to: a door (isLoadScene) or a fast-travel street entry.
class TeleportData : public engine::Asset {
    GT_TYPE(TeleportData, engine::Asset)
public:
    std::string id;
    bool isLoadScene = false;
    glm::vec3 position{0};
    glm::vec3 pointTeleport{0};
    glm::vec3 rotationTeleport{0};  // Euler degrees
    glm::vec2 PosCamera{0};         // orbit pose: degrees, 0..1
    CommandList commands;
    CameraClearFlags cameraFlag = CameraClearFlags::Skybox;
    int TransformMakerType = -1;  // -1: no map mark
    bool InTheBuilding = false;

    // Editor helpers: each appends one blank command of its kind.
    template <class T>
    void AddCommand() {
        commands.push_back(std::make_shared<T>());
    }
    void AddActiveFuntion();
    void ActiveObject();
    void TeleportObject();
    void AddSceneLoadCommand();
    void AddAmbientSoundCommand();
    void UnequipWeaponCommand();
    void TeleportObjectTeleportCommand();
};
