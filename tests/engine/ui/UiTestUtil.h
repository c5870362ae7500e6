#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

namespace engine::testing {

// A headless world at 800x600 with input, the null renderer and the UI systems.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Screen::SetSize(800, 600);
        input = world.AddSystem(std::make_unique<InputSystem>());
        render = InstallRender(world);
        events = InstallUi(world);
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // A child with a rect (anchors at the centre unless changed).
    RectTransform& Child(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        GameObject* go = world.CreateObject(name);
        go->GetTransform().SetParent(&parent->GetTransform(), false);
        RectTransform& rt = RectTransform::Of(*go);
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return rt;
    }
    // A raycast-target image under parent, centred at pos (relative to the parent's centre).
    Image* Box(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        return Child(parent, name, pos, size).GetGameObject().AddComponent<Image>();
    }

    void Step(int n = 1) { world.StepFrames(n); }
    // Moves the mouse there, presses and releases the left button over two frames.
    void Click(glm::vec2 p) {
        Input::OnMouseMove(p.x, p.y);
        Input::OnMouseButton(0, true);
        Step();
        Input::OnMouseButton(0, false);
        Step();
    }
    static glm::vec2 Screen(float x, float y) { return {x, y}; }

    World world;
    InputSystem* input = nullptr;
    RenderSystem* render = nullptr;
    EventSystem* events = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    gridtown::testing::LogCapture logCapture{LogLevel::Warning};
    std::vector<std::string>& logged = logCapture.lines;
};

}  // namespace engine::testing
