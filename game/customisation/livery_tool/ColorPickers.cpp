/*
 * Turns mouse drags on a hue bar and a saturation-value square into a colour, and applies
 * body-paint settings to the livery tool's material. Setup builds both textures and places the
 * knobs; Update then runs a small state machine in which a press on a widget starts a drag that
 * changes the stored hue, saturation or value. A hue change recolours one corner of the square,
 * and ApplySaturationValue blends the four corners into resultColor and informs the callback. The
 * body picker reaches its material through the scene's LiveryCreator, which in turn reads the
 * picker's colour, flips and UV count.
 */
#include "game/customisation/livery_tool/ColorPickers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/customisation/livery_tool/LiveryCreator.h"

GT_DEFINE_TYPE(ColorPicker, "ColorPicker") {}
GT_DEFINE_TYPE(BodyPaintPicker, "BodyPaintPicker") {
    t.Field("UVChanged", &BodyPaintPicker::UVChanged)
        .Field("overwrite", &BodyPaintPicker::overwrite)
        .Field("hflip", &BodyPaintPicker::hflip)
        .Field("vflip", &BodyPaintPicker::vflip);
}
GT_DEFINE_TYPE(DecalPaintPicker, "DecalPaintPicker") {}

namespace {
// One colour per whole hue step, so hue 2 is green and hue 4 is blue. The order must match
// RGBToHSV.
const engine::Color kHues[6] = {{1, 0, 0, 1}, {1, 235 / 255.0f, 4 / 255.0f, 1}, {0, 1, 0, 1},
                                {0, 1, 1, 1}, {0, 0, 1, 1},                     {1, 0, 1, 1}};

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Looks up a widget by its path below the picker; null when the object or the component is
// missing, which callers treat as a part to skip.
template <typename T>
T* Child(const ColorPicker& picker, std::string_view path) {
    engine::GameObject* go = picker.GO(path);
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

// Hue is measured in sixths of the colour circle, from 0 to 6, not in degrees; saturation and
// value run from 0 to 1 for inputs in that range.
void ColorPicker::RGBToHSV(float r, float g, float b, float, float& h, float& s, float& v) {
    const float M = std::max({r, g, b}), m = std::min({r, g, b}), d = M - m;
    // Greys have no hue; 0 is used and the divisions by d are avoided.
    if (d == 0) {
        h = 0;
    } else if (r == M) {
        // Hues just below red come out negative and are wrapped: (1, 0, 0.5) gives x = -0.5 and so
        // 5.5, halfway from magenta to red.
        const float x = (g - b) / d;
        h = std::clamp(x - std::floor(x / 6) * 6, 0.0f, 6.0f);
    } else if (g == M) {
        h = 2 + (b - r) / d;
    } else {
        h = 4 + (r - g) / d;
    }
    s = M == 0 ? 0 : d / M;
    v = M;
}

std::string ColorPicker::Hex(const engine::Color& c) {
    auto byte = [](float x) { return static_cast<int>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
    // Eight digits and the terminating null. (1, 0.5, 0, 1) becomes FF8000FF, as 127.5 rounds up
    // to 128.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

engine::GameObject* ColorPicker::GO(std::string_view path) const {
    engine::Transform* t = GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

glm::vec2 ColorPicker::GetWidgetSize(const engine::RectTransform& widget) {
    const engine::Rect r = widget.GetRect();
    return {r.width, r.height};
}

bool ColorPicker::GetLocalMouse(const engine::RectTransform& widget, glm::vec2& point) {
    glm::vec2 local(0);
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(widget, engine::Input::MousePosition(), nullptr,
                                                                     local);
    const engine::Rect r = widget.GetRect();
    // The rectangle's corner is subtracted to measure from the bottom left: with r.x = -50, a
    // local x of 10 becomes 60.
    const glm::vec2 p = local - glm::vec2(r.x, r.y);
    point = glm::clamp(p, glm::vec2(0), glm::vec2(r.width, r.height));
    // Clamping leaves an inside point unchanged, so equality is the hit test, edges included. A
    // drag ignores the result and uses the clamped point, which lets the mouse leave the widget.
    return p == point;
}

void ColorPicker::Setup(const engine::Color& c) {
    // The bar runs from the centre of its first pixel to the centre of its last, so filtering draws
    // a smooth strip with red at both ends.
    hueBar_ = std::make_shared<engine::Texture2D>(1, 7);
    hueBar_->wrapMode = engine::TextureWrapMode::Clamp;
    for (int i = 0; i <= 6; ++i) hueBar_->SetPixel(0, i, kHues[i % 6]);
    hueBar_->Apply();
    if (auto* bar = Child<engine::Image>(*this, "Hue"))
        bar->sprite = engine::Sprite::Create(hueBar_, {0, 0.5f, 1, 6});
    // The sprite spans the centres of the four pixels, so the filtered square shows the same blend
    // that ApplySaturationValue computes.
    square_ = std::make_shared<engine::Texture2D>(2, 2);
    square_->wrapMode = engine::TextureWrapMode::Clamp;
    if (auto* sq = Child<engine::Image>(*this, "SaturationValue"))
        sq->sprite = engine::Sprite::Create(square_, {0.5f, 0.5f, 1, 1});
    const engine::Color dark(DarkGrey(), DarkGrey(), DarkGrey(), 1), light(LightGrey(), LightGrey(), LightGrey(), 1);
    corners_ = {dark, dark, light, kHues[0]};
    // The colour is kept as hue, saturation and value, and resultColor is blended from them
    // afterwards, so it can differ from c: white gives s = 0 and v = 1, which is the light grey
    // corner, 0.9 in the body picker.
    RGBToHSV(c.r, c.g, c.b, c.a, hue_, saturation_, value_);
    ApplyHue();
    ApplySaturationValue();
    const auto* squareRect = Child<engine::RectTransform>(*this, "SaturationValue");
    const glm::vec2 size = squareRect ? GetWidgetSize(*squareRect) : glm::vec2(0);
    SetKnob("SaturationValue/Knob", {saturation_ * size.x, value_ * size.y}, false);
    // The square's height places the hue knob too.
    SetKnob("Hue/Knob", {0, hue_ / 6 * size.y}, true);
    // Setting a colour ends a running drag without marking a release frame.
    state_ = State::Idle;
}

void ColorPicker::SetKnob(std::string_view path, glm::vec2 p, bool keepX) {
    auto* knob = Child<engine::RectTransform>(*this, path);
    if (!knob) return;
    knob->SetAnchoredPosition({keepX ? knob->GetAnchoredPosition().x : p.x, p.y});
}

void ColorPicker::RebuildSquare() {
    square_->SetPixel(0, 0, corners_[0]);
    square_->SetPixel(1, 0, corners_[1]);
    square_->SetPixel(0, 1, corners_[2]);
    square_->SetPixel(1, 1, corners_[3]);
    square_->Apply();
}

void ColorPicker::ApplyHue() {
    // At the top of the bar hue_ is 6; i stays 5 and the blend factor becomes 1, which gives red
    // again. Hue 1.5 gives the midpoint of yellow and green.
    const int i = std::clamp(static_cast<int>(hue_), 0, 5);
    const int j = (i + 1) % 6;
    corners_[3] = Lerp(kHues[i], kHues[j], std::clamp(hue_ - i, 0.0f, 1.0f));
    RebuildSquare();
}

void ColorPicker::ApplySaturationValue() {
    const float S = saturation_, V = value_;
    // Bilinear weights that add up to 1: dark grey for both bottom corners, light grey at the top
    // left, the pure hue at the top right. S = 0.5 and V = 1 give half light grey and half hue.
    const float w0 = (1 - S) * (1 - V), w1 = S * (1 - V), w2 = (1 - S) * V, w3 = S * V;
    const auto& c = corners_;
    resultColor = {c[0].r * w0 + c[1].r * w1 + c[2].r * w2 + c[3].r * w3,
                   c[0].g * w0 + c[1].g * w1 + c[2].g * w2 + c[3].g * w3,
                   c[0].b * w0 + c[1].b * w1 + c[2].b * w2 + c[3].b * w3,
                   c[0].a * w0 + c[1].a * w1 + c[2].a * w2 + c[3].a * w3};
    if (auto* result = Child<engine::Image>(*this, "Result")) result->color = resultColor;
    if (auto* knob = Child<engine::Image>(*this, "Hue/Knob/Image")) knob->color = resultColor;
    if (auto* hex = Child<engine::Text>(*this, "HEX CODE")) hex->text = Hex(resultColor);
    const float dr = resultColor.r - _color.r, dg = resultColor.g - _color.g, db = resultColor.b - _color.b,
                da = resultColor.a - _color.a;
    // Compares squared distance, so rounding noise does not trigger the callback. The callback
    // runs before _color is updated, so Color() still returns the previous colour inside it.
    if (dr * dr + dg * dg + db * db + da * da >= 1e-10f) {
        if (_onValueChange) _onValueChange(resultColor);
        _color = resultColor;
    }
}

void ColorPicker::Update() {
    auto* bar = Child<engine::RectTransform>(*this, "Hue");
    auto* square = Child<engine::RectTransform>(*this, "SaturationValue");
    glm::vec2 p(0);
    switch (state_) {
    case State::Idle:
        if (!engine::Input::GetMouseButtonDown(0)) return;
        if (bar && GetLocalMouse(*bar, p))
            state_ = State::DragHue;
        else if (square && GetLocalMouse(*square, p))
            state_ = State::DragSquare;
        // The drag's first step runs in the press frame.
        if (state_ == State::Idle) return;
        // Runs once more in the new state, so a plain click sets the colour too, and a release in
        // the same frame is still noticed below.
        Update();
        return;
    case State::DragHue:
        if (bar) {
            GetLocalMouse(*bar, p);
            const float h = GetWidgetSize(*bar).y;
            // Height maps to hue: 50 up a bar of 200 gives 1.5. A bar without height gives 0
            // instead of a division by zero.
            hue_ = h > 0 ? p.y / h * 6 : 0;
            // The hue corner has to be updated first, because the next call blends it into the
            // result.
            ApplyHue();
            ApplySaturationValue();
            SetKnob("Hue/Knob", p, true);
        }
        break;
    case State::DragSquare:
        if (square) {
            GetLocalMouse(*square, p);
            const glm::vec2 size = GetWidgetSize(*square);
            saturation_ = size.x > 0 ? p.x / size.x : 0;
            value_ = size.y > 0 ? p.y / size.y : 0;
            ApplySaturationValue();
            SetKnob("SaturationValue/Knob", p, false);
        }
        break;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        state_ = State::Idle;
        // IsIdle compares this with the current frame and stays false until the next one.
        releasedFrame_ = engine::Time::FrameCount();
    }
}

bool ColorPicker::IsIdle() const {
    return state_ == State::Idle && releasedFrame_ != engine::Time::FrameCount();
}

void BodyPaintPicker::Start() {
    engine::World* world = engine::World::Current();
    liveryCreator = world ? world->FindObjectOfType<LiveryCreator>(true) : nullptr;
    if (auto mat = BodyMaterial()) {
        // Puts the material in the state that UVChanged = 0 stands for: first UV set and no detail
        // map.
        mat->SetTexture("_DetailAlbedoMap", nullptr);
        mat->SetFloat("_FirstTexUVSet", 0);
    }
}

std::shared_ptr<engine::Material> BodyPaintPicker::BodyMaterial() {
    // The creator is looked up on first use and then kept; callers get null, with a warning, when
    // it or its material is missing.
    if (!liveryCreator) {
        engine::World* world = engine::World::Current();
        liveryCreator = world ? world->FindObjectOfType<LiveryCreator>(true) : nullptr;
    }
    if (!liveryCreator || !liveryCreator->canvasMaterial) {
        GT_CLOG_WARNING("no livery creator with a body material; the control does nothing");
        return nullptr;
    }
    return liveryCreator->canvasMaterial;
}

float BodyPaintPicker::SliderValue(size_t index) const {
    // Sliders are found by their order among the children: index 0 is metallic and index 1 is
    // smoothness, so reordering them swaps the controls. A missing slider reads as 0.
    auto sliders = GetGameObject().GetComponentsInChildren<engine::Slider>(true);
    return index < sliders.size() ? sliders[index]->GetValue() : 0.0f;
}

void BodyPaintPicker::MetallicChange(float) {
    // Dropping the kept pointer forces a new search for the creator, and the slider is read
    // directly because the argument is ignored.
    liveryCreator = nullptr;
    if (auto mat = BodyMaterial()) mat->SetFloat("_Metallic", SliderValue(0));
}

void BodyPaintPicker::SmoothnessChange(float) {
    liveryCreator = nullptr;
    if (auto mat = BodyMaterial()) mat->SetFloat("_Glossiness", SliderValue(1));
}

void BodyPaintPicker::HQMetal(std::shared_ptr<engine::Texture> texture) {
    auto mat = BodyMaterial();
    if (!mat) return;
    // Works as a toggle: a texture already in the slot is removed, otherwise the given one is set.
    mat->SetTexture("_SecondTex", mat->GetTexture("_SecondTex") ? nullptr : std::move(texture));
}

void BodyPaintPicker::UVSet() {
    // Even counts switch to the second UV set and odd ones back to the first. After the increment
    // an odd UVChanged means the second set is active, which LiveryCreator's hit test relies on.
    if (auto mat = BodyMaterial()) mat->SetFloat("_FirstTexUVSet", UVChanged % 2 == 0 ? 1.0f : 0.0f);
    ++UVChanged;
}
