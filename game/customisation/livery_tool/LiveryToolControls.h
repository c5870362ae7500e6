#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Button.h"

class LiveryCreator;
class BodyPaintPicker;

// The livery tool's car switcher; it also swaps the shown car's tyres for the "Tire 01" set.
class SwitchVehicle : public engine::Component {
    GT_TYPE(SwitchVehicle, engine::Component)
public:
    struct Item {
        GT_RECORD(Item)
    public:
        std::string Id;
        engine::Ref<engine::GameObject> Vehicles;
        std::vector<engine::Ref<engine::GameObject>> Tires;
        void SetActive(bool active) const;
    };

    std::vector<Item> vehicles;
    int iterator = 0;
    LiveryCreator* liveryCreator = nullptr;
    BodyPaintPicker* bodyPaintPicker = nullptr;
    std::map<std::string, std::shared_ptr<engine::Material>> carMaterial;

    void SwitchV();
    static std::shared_ptr<engine::Texture2D> ResetColor();
    void ReplaceTire();
    engine::Routine ReplaceTireRoutine();

protected:
    void Start() override;
};

class SwitchBackground : public engine::Component {
    GT_TYPE(SwitchBackground, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> background;
    int iterator = 0;
    void SwitchBg();

protected:
    void Start() override;
};

// Blends a camera's projection matrix to a target over time.
class MatrixBlender : public engine::Component {
    GT_TYPE(MatrixBlender, engine::Component)
public:
    engine::Camera* m_camera = nullptr;
    engine::RoutineHandle BlendToMatrix(const glm::mat4& target, float duration, float ease, bool reverse);
    // The blend factor at t in 0..1.
    static float Ease(float t, float ease, bool reverse);

protected:
    void Start() override;

private:
    engine::Routine LerpFromTo(glm::mat4 src, glm::mat4 dest, float duration, float ease, bool reverse);
};

// Toggles a camera between perspective and orthographic projection with a short blend (O key).
class Perspective : public engine::Component {
    GT_TYPE(Perspective, engine::Component)
public:
    glm::mat4 ortho{1}, perspective{1};
    float fov = 60;
    float near = 0.3f;
    float far = 1000;
    float orthographicSize = 50;
    float aspect = 1;
    MatrixBlender* blender = nullptr;
    bool orthoOn = false;
    engine::Camera* m_camera = nullptr;

    void OrthoCubeToggle();

protected:
    void Start() override;
    void Update() override;
};

// Slides the picker panels up and down.
class CanvasAnimations : public engine::Component {
    GT_TYPE(CanvasAnimations, engine::Component)
public:
    int toggle = 0, toggle2 = 0, toggle3 = 0;
    engine::Ref<engine::GameObject> bp, dp, dpp;
    float animationSpeed = 0.03f;
    engine::AnimationCurve motion = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    void BodyPaintShowUp();
    void DecalPaintShowUp();
    void DecalPaintPickerShowUp();
    // The slide distance of a panel for its press count.
    static float Distance(int panel, int presses);

private:
    engine::Routine Slide(engine::GameObject* panel, float distance);
};

// The tool screen's buttons and sliders, wired to the editor and the controls.
class LiveryToolBindings : public engine::Component {
    GT_TYPE(LiveryToolBindings, engine::Component)
public:
    engine::Ref<engine::Button> switchVehicle, replaceTire, switchBackground, orthoToggle, saveLivery;
    engine::Ref<engine::Button> bodyPanel, decalPanel, decalPickerPanel;
    engine::Ref<engine::Button> overwrite, hflip, vflip, uvSet, hqMetal;
    std::string hqMetalTexture;  // address of the second body texture

protected:
    void Start() override;
};
