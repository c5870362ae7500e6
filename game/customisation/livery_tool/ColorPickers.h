#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class GameObject;
class Material;
class RectTransform;
class Texture;
class Texture2D;
}  // namespace engine

class LiveryCreator;

// A hue bar and a saturation-value square driven by the mouse. The two livery tool pickers differ
// only in the greys of the square's corners.
class ColorPicker : public engine::Component {
    GT_TYPE(ColorPicker, engine::Component)
public:
    using Callback = std::function<void(const engine::Color&)>;

    engine::Color _color{1, 0, 0, 1};
    engine::Color resultColor{1, 1, 1, 1};

    const engine::Color& Color() const { return _color; }
    void SetColor(const engine::Color& c) { Setup(c); }
    void Setup(const engine::Color& c);
    void SetOnValueChangeCallback(Callback cb) { _onValueChange = std::move(cb); }
    // True while no drag is running. The release frame still counts as dragging, so the creator
    // sees the release whichever of the two steps first.
    bool IsIdle() const;

    static void RGBToHSV(float r, float g, float b, float a, float& h, float& s, float& v);
    // The mouse in the widget's space from its bottom-left corner, clamped to its rectangle; true
    // when the unclamped point lies inside.
    static bool GetLocalMouse(const engine::RectTransform& widget, glm::vec2& point);
    static glm::vec2 GetWidgetSize(const engine::RectTransform& widget);
    engine::GameObject* GO(std::string_view path) const;

    float Hue() const { return hue_; }
    float Saturation() const { return saturation_; }
    float Value() const { return value_; }
    // Colour as eight hex digits RRGGBBAA.
    static std::string Hex(const engine::Color& c);

protected:
    // The square's c0/c1 grey and c2 grey.
    virtual float DarkGrey() const = 0;
    virtual float LightGrey() const = 0;
    void Awake() override { Setup(engine::Color(1, 1, 1, 1)); }
    void Update() override;

private:
    enum class State { Idle, DragHue, DragSquare };
    void RebuildSquare();
    void ApplyHue();
    void ApplySaturationValue();
    void SetKnob(std::string_view path, glm::vec2 p, bool keepX);

    Callback _onValueChange;
    State state_ = State::Idle;
    int64_t releasedFrame_ = -1;
    float hue_ = 0, saturation_ = 0, value_ = 1;
    std::array<engine::Color, 4> corners_{};
    std::shared_ptr<engine::Texture2D> square_, hueBar_;
};

class BodyPaintPicker : public ColorPicker {
    GT_TYPE(BodyPaintPicker, ColorPicker)
public:
    LiveryCreator* liveryCreator = nullptr;
    int UVChanged = 0;
    bool overwrite = true;
    bool hflip = false;
    bool vflip = false;

    void MetallicChange(float ignored);
    void SmoothnessChange(float ignored);
    void HQMetal(std::shared_ptr<engine::Texture> texture);
    void UVSet();
    void Overwrite() { overwrite = !overwrite; }
    void HFlip() { hflip = !hflip; }
    void VFlip() { vflip = !vflip; }

protected:
    float DarkGrey() const override { return 0.1f; }
    float LightGrey() const override { return 0.9f; }
    void Start() override;

private:
    std::shared_ptr<engine::Material> BodyMaterial();
    float SliderValue(size_t index) const;
};

class DecalPaintPicker : public ColorPicker {
    GT_TYPE(DecalPaintPicker, ColorPicker)
protected:
    float DarkGrey() const override { return 0.05f; }
    float LightGrey() const override { return 0.95f; }
};
