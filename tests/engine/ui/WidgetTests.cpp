/*
 * Drives the UI widgets the way a player would and checks what they report and draw. The
 * interaction tests feed mouse, key and text events to the static Input, step the world so the
 * widgets see them, then compare widget state and the changes recorded by listeners. The mesh
 * tests call PopulateMesh directly and measure the vertices, while the draw tests step a frame and
 * read the draw list from NullBackend. The canvas covers an 800x600 screen, so a child at (x, y)
 * from its centre is clicked at (400 + x, 300 + y). A press and its release need a frame between
 * them, which is why the tests step so often.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/ui/ImageMask.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::testing {
namespace {

using WidgetTest = UiFixture;

// Sums half the cross product of two edges for every index triple. The absolute value makes
// winding irrelevant, but overlapping triangles count twice, so a mesh that covers a spot two
// times shows up as too large. For (0,0), (100,0), (0,100) it adds 5000.
float Area(const VertexHelper& vh) {
    float a = 0;
    // Written as i + 2 < size because size() - 2 would wrap around on an empty index list.
    for (size_t i = 0; i + 2 < vh.indices.size(); i += 3) {
        const glm::vec2 p = vh.vertices[vh.indices[i]].position, q = vh.vertices[vh.indices[i + 1]].position,
                        r = vh.vertices[vh.indices[i + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Runs the same clicks with and without allowSwitchOff and compares the exact order of change
// reports, where "2+" means toggle 2 went on and "0-" means toggle 0 went off.
TEST_F(WidgetTest, ToggleGroupRules) {
    for (bool allowOff : {false, true}) {
        SCOPED_TRACE(allowOff ? "allowSwitchOff" : "one always on");
        GameObject* groupObj = &Child(canvasObject, "group", {0, 0}, {300, 100}).GetGameObject();
        auto* group = groupObj->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowOff;
        std::vector<Toggle*> toggles;
        std::vector<std::string> changes;
        for (int i = 0; i < 3; ++i) {
            Image* img = Box(groupObj, "t" + std::to_string(i), {-100.0f + 100 * i, 0}, {80, 80});
            auto* t = img->GetGameObject().AddComponent<Toggle>();
            t->SetIsOnWithoutNotify(false);
            t->SetGroup(group);
            // i is captured by value so each listener keeps its own number; changes is shared by
            // reference and outlives the toggles, which are destroyed at the end of the pass.
            t->onValueChanged.AddListener(
                [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
        Step();  // the group starts
        // Nothing was on before this frame. Without switch-off the group's start turns toggle 0 on
        // by itself, so that run's expected list begins with "0-" and not "0+".
        EXPECT_EQ(group->AnyTogglesOn(), !allowOff);
        // Drops whatever the start-up reported, leaving only the changes made below.
        changes.clear();
        toggles[0]->SetIsOn(true);  // already on without switch-off: no change
        Click({500, 300});          // toggle 2
        EXPECT_TRUE(toggles[2]->IsOn());
        EXPECT_FALSE(toggles[0]->IsOn());
        Click({500, 300});  // clicking the one that is on
        // With switch-off the second click adds "2-"; without it the click is refused and reports
        // nothing.
        EXPECT_EQ(toggles[2]->IsOn(), !allowOff);
        const std::vector<std::string> expected = allowOff ? std::vector<std::string>{"0+", "0-", "2+", "2-"}
                                                           : std::vector<std::string>{"0-", "2+"};
        EXPECT_EQ(changes, expected);
        // The next pass builds a group in the same place, so this one must be gone at once or its
        // toggles would still lie under the clicks.
        World::DestroyImmediate(groupObj);
    }
}

// Checks the pointer-to-value mapping, rounding and clamping, and that listeners hear only real
// changes.
TEST_F(WidgetTest, SliderFollowsThePointerAndReportsChangesOnly) {
    RectTransform& track = Child(canvasObject, "slider", {0, 0}, {200, 20});  // x 300..500
    track.GetGameObject().AddComponent<Image>();
    auto* slider = track.GetGameObject().AddComponent<Slider>();
    RectTransform& fill = Child(&track.GetGameObject(), "fill", {0, 0}, {0, 0});
    slider->fillRect = &fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    Click({450, 300});
    // The pointer is 150 of 200 units along the track: 0.75 of the range 0..10 is 7.5, and the
    // fill's right anchor takes the same 0.75.
    EXPECT_NEAR(slider->GetValue(), 7.5f, 1e-3f);
    EXPECT_NEAR(fill.anchorMax.x, 0.75f, 1e-4f);
    slider->wholeNumbers = true;
    // 52 of 200 units gives 2.6, which wholeNumbers rounds to 3.
    Input::OnMouseMove(352, 300);
    Input::OnMouseButton(0, true);
    Step();
    Input::OnMouseMove(600, 300);  // past the end: clamped
    Step();
    Input::OnMouseButton(0, false);
    Step();
    slider->SetValue(10);
    // 42 clamps to 10, the value already held, so neither this call nor the one before it adds to
    // seen.
    slider->SetValue(42);
    EXPECT_EQ(seen, (std::vector<float>{7.5f, 3, 10}));
}

TEST_F(WidgetTest, InputFieldTypesSubmitsAndEndsOnClickElsewhere) {
    Image* box = Box(canvasObject, "field", {0, 0}, {200, 30});
    auto* field = box->GetGameObject().AddComponent<InputField>();
    GameObject* textObj = &Child(&box->GetGameObject(), "text", {0, 0}, {200, 30}).GetGameObject();
    auto* text = textObj->AddComponent<Text>();
    // The label covers the whole field, so it must not catch the raycast meant for the field's
    // image.
    text->raycastTarget = false;
    field->textComponent = text;
    field->characterLimit = 4;
    std::vector<std::string> ended;
    int changes = 0;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    field->onValueChanged.AddListener([&](const std::string&) { ++changes; });
    EXPECT_FALSE(Input::TextInputActive());
    Click({400, 300});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::TextInputActive()) << "text input is on while focused";
    // A frame passes after the press and another after the release, so a second tap of a key
    // counts as a new press.
    auto tap = [&](KeyCode k) {
        Input::OnKey(k, true);
        Step();
        Input::OnKey(k, false);
        Step();
    };
    auto type = [&](const std::string& chars) {
        Input::OnTextInput(chars);
        Step();
    };
    // Letters come from the text events, not the keys: a key alone types nothing.
    tap(KeyCode::Q);
    EXPECT_EQ(field->GetText(), "");
    type("H");
    type("i12");
    type("3");
    EXPECT_EQ(field->GetText(), "Hi12");  // the limit stops the fifth
    tap(KeyCode::Backspace);
    tap(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputActive());
    EXPECT_EQ(text->text, "Hi1");
    Click({400, 300});
    // Two bytes in UTF-8. The field holds "Hi1" and the limit is 4, so it fits only if the limit
    // counts characters; counted in bytes it would make 5.
    type("\xC3\xA9");  // a layout's own letter, one character
    Click({50, 50});   // elsewhere
    EXPECT_EQ(ended, (std::vector<std::string>{"Hi1", "Hi1\xC3\xA9"}));
    // Reports come per character, not per text event: H, i, 1, 2, the Backspace and the last
    // letter make six. The refused "3" reports nothing.
    EXPECT_EQ(changes, 6);
}

TEST_F(WidgetTest, TheCaretSitsAtTheEndOfTheTextAndBlinksWhileFocused) {
    Image* box = Box(canvasObject, "field", {0, 0}, {200, 30});
    auto* field = box->GetGameObject().AddComponent<InputField>();
    auto* text = Child(&box->GetGameObject(), "text", {0, 0}, {200, 30}).GetGameObject().AddComponent<Text>();
    text->raycastTarget = false;
    field->textComponent = text;
    Step();
    EXPECT_FALSE(field->CaretVisible()) << "no caret before focus";
    Click({400, 300});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(field->CaretVisible());
    const float emptyX = field->CaretPosition().x;
    EXPECT_NEAR(emptyX, text->GetRectTransform().GetRect().XMin(), 1.0f) << "left-aligned: at the left edge";
    Input::OnTextInput("abc");
    Step();
    EXPECT_GT(field->CaretPosition().x, emptyX + 5) << "after the typed text";
    Transform* caret = nullptr;
    // The test gives the text no children, so the one found here is the caret object the field
    // made.
    for (Transform* c : text->GetTransform().Children()) caret = c;
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->GetGameObject().ActiveSelf());
    // Half a period on, half off (0.85 blinks a second), in unscaled time.
    Time::SetTimeScale(0);
    // The 90 frames must span both halves of a blink. On each one the caret object has to be
    // active exactly when CaretVisible says so.
    bool sawOff = false, sawOn = false;
    for (int i = 0; i < 90; ++i) {
        Step();
        (field->CaretVisible() ? sawOn : sawOff) = true;
        EXPECT_EQ(caret->GetGameObject().ActiveSelf(), field->CaretVisible());
    }
    // The time scale is static and not part of the world, so it is put back by hand.
    Time::SetTimeScale(1);
    EXPECT_TRUE(sawOn && sawOff);
    Click({50, 50});
    EXPECT_FALSE(field->CaretVisible());
    EXPECT_FALSE(caret->GetGameObject().ActiveSelf()) << "hidden once the edit ends";
}

TEST_F(WidgetTest, ScrollRectDragIsClampedToTheContent) {
    RectTransform& view = Child(canvasObject, "view", {0, 0}, {200, 200});  // 300..500, 200..400
    view.GetGameObject().AddComponent<Image>();
    auto* scroll = view.GetGameObject().AddComponent<ScrollRect>();
    RectTransform& content = Child(&view.GetGameObject(), "content", {0, 0}, {200, 600});
    // Pinned by its top edge to the view's top, so anchoredPosition.y is simply how far the
    // content has scrolled, from 0 to 600 - 200 = 400.
    content.anchorMin = content.anchorMax = {0.5f, 1};
    content.pivot = {0.5f, 1};
    scroll->content = &content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stays put after the release, so the position set at the end is
    // not disturbed.
    scroll->inertia = false;
    Step();
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 1, 1e-3f);
    Input::OnMouseMove(400, 300);
    Input::OnMouseButton(0, true);
    Step();
    Input::OnMouseMove(400, 450);
    Step();
    // The full 150 from the press point counts; no drag threshold is taken off.
    EXPECT_NEAR(content.anchoredPosition.y, 150, 1e-3f);
    Input::OnMouseMove(400, 900);
    Step();
    EXPECT_NEAR(content.anchoredPosition.y, 400, 1e-3f);  // the bottom edge meets the view's
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0, 1e-3f);
    Input::OnMouseButton(0, false);
    Step();
    scroll->SetNormalizedPosition({0, 0.5f});
    // Normalized y runs from 1 at the top to 0 at the bottom, so 0.5 is half of the 400.
    EXPECT_NEAR(content.anchoredPosition.y, 200, 1e-3f);
}

TEST_F(WidgetTest, FilledImageCoversTheFillAmount) {
    Image* img = Box(canvasObject, "fill", {0, 0}, {100, 100});
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float area;
    };
    // The full image is 10000. Radial amounts are multiples of an eighth because only 45 degree
    // wedges cut a square into equal areas (1250 each). An amount of 2 clamps to a full image.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.5f, 5000},  {Image::FillMethod::Vertical, 1, 0.25f, 2500},
        {Image::FillMethod::Radial360, 0, 0.25f, 2500},  {Image::FillMethod::Radial360, 2, 0.125f, 1250},
        {Image::FillMethod::Radial360, 1, 0.625f, 6250}, {Image::FillMethod::Radial360, 0, 0, 0},
        {Image::FillMethod::Horizontal, 0, 2, 10000},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        VertexHelper vh;
        img->PopulateMesh(vh);
        EXPECT_NEAR(Area(vh), c.area, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
    }
    // Horizontal from the right keeps the right half.
    img->fillMethod = Image::FillMethod::Horizontal;
    // The mesh is centred on 0 and runs from -50 to 50, so the right half has no negative x.
    img->fillOrigin = 1;
    img->fillAmount = 0.5f;
    VertexHelper vh;
    img->PopulateMesh(vh);
    for (const UIVertex& v : vh.vertices) EXPECT_GE(v.position.x, -1e-4f);
}

TEST_F(WidgetTest, TextWrapsAlignsAndFallsBackOnAMissingFont) {
    RectTransform& rt = Child(canvasObject, "label", {0, 0}, {120, 200});
    auto* text = rt.GetGameObject().AddComponent<Text>();
    text->fontSize = 20;
    text->text = "the quick brown fox jumps";
    const auto lines = text->WrapLines(120);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& l : lines) EXPECT_FALSE(l.empty());
    // PreferredWidth ignores wrapping, while PreferredHeight below counts the lines wrapped at the
    // rect's width.
    EXPECT_GT(text->PreferredWidth(), 120);
    EXPECT_NEAR(text->PreferredHeight(), lines.size() * text->LineHeight(), 1e-3f);
    text->alignment = TextAnchor::UpperRight;
    VertexHelper vh;
    text->PopulateMesh(vh);
    // Without vertices the maxima below would stay at -1e9 and mislead.
    ASSERT_FALSE(vh.vertices.empty());
    float maxX = -1e9f, maxY = -1e9f;
    for (const UIVertex& v : vh.vertices) {
        maxX = std::max(maxX, v.position.x);
        maxY = std::max(maxY, v.position.y);
        EXPECT_GE(v.position.x, -61);
    }
    EXPECT_NEAR(maxX, 60, 3);  // right aligned
    EXPECT_LE(maxY, 100.5f);   // under the top edge
    EXPECT_GT(maxY, 80);
    // A long word breaks inside a narrow box.
    text->text = "abcdefghijklmnopqrstuvwxyz";
    EXPECT_GE(text->WrapLines(50).size(), 3u);

    text->font = "NoSuchFont";
    text->text = "hi";
    // Left-over vertices would let the check below pass even if the missing font drew nothing.
    vh.Clear();
    text->PopulateMesh(vh);
    EXPECT_FALSE(vh.vertices.empty());
    // Exactly one captured line may name the font, so a warning repeated on every use fails here.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& l) { return l.find("NoSuchFont") != std::string::npos; }),
              1);
}

TEST_F(WidgetTest, CanvasesDrawOverTheCamerasInBatches) {
    Box(canvasObject, "a", {0, 0}, {100, 100})->color = Color(1, 0, 0, 1);
    Box(canvasObject, "b", {50, 0}, {100, 100});
    auto* label = Child(canvasObject, "t", {0, 0}, {200, 40}).GetGameObject().AddComponent<Text>();
    label->text = "Hello";
    // Touches no text but comes after it, so it cannot join the first batch: a and b are one draw
    // despite their different colours, the text a second, this a third.
    Box(canvasObject, "c", {0, 50}, {10, 10});
    Step();
    auto& backend = static_cast<NullBackend&>(render->Backend());
    ASSERT_FALSE(backend.Views().empty());
    EXPECT_EQ(backend.Views().back().clearFlags, CameraClearFlags::Depth);
    // White images batch together; the text's atlas breaks the run.
    EXPECT_EQ(CanvasSystem::Current()->LastFrameStats().drawCalls, 3);
    EXPECT_EQ(CanvasSystem::Current()->LastFrameStats().graphics, 4);
    EXPECT_EQ(backend.Draws().size(), 3u);
}

TEST_F(WidgetTest, AStencilMaskWritesItsShapeAndItsChildrenTestIt) {
    Image* face = Box(canvasObject, "button", {0, 0}, {100, 100});
    face->GetGameObject().AddComponent<Mask>()->useStencil = true;
    Image* inside = Box(&face->GetGameObject(), "fill", {0, 0}, {100, 100});
    auto* ring = Child(&face->GetGameObject(), "ring", {0, 0}, {140, 140}).GetGameObject().AddComponent<ImageMask>();
    Box(canvasObject, "after", {200, 0}, {10, 10});
    Step();
    auto& backend = static_cast<NullBackend&>(render->Backend());
    // One state per draw, in draw order. The second number is the compare mode, as the ring's
    // _StencilComp of 6 shows; the last is 15 when colour is written and 0 when only the stencil
    // is.
    std::vector<StencilState> states;
    for (const auto& d : backend.Draws()) states.push_back(d.stencil);
    // Write the shape, the fill inside it, the ring outside it, wipe the shape, then untouched.
    const std::vector<StencilState> expected = {
        {1, 8, 2, 15}, {1, 3, 0, 15}, {1, 6, 0, 15}, {0, 8, 1, 0}, {0, 0, 0, 15}};
    EXPECT_EQ(states, expected);

    ASSERT_NE(ring->overrideMatt, nullptr);
    EXPECT_EQ(ring->overrideMatt->GetInt("_StencilComp"), 6);
    EXPECT_EQ(ring->MaterialForRendering(), ring->overrideMatt) << "made once";
    // The masked fill keeps the shared default material, so its stencil test comes from the draw
    // and not from a material of its own.
    EXPECT_EQ(inside->MaterialForRendering(), Graphic::DefaultUIMaterial());

    // A hidden mask graphic still writes its shape, but no colour.
    face->GetGameObject().GetComponent<Mask>()->showMaskGraphic = false;
    Step();
    ASSERT_FALSE(backend.Draws().empty());
    EXPECT_EQ(backend.Draws()[0].stencil, (StencilState{1, 8, 2, 0}));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Checks that an inner mask adds a level on top of the outer one and takes it away again, leaving
// later graphics untouched.
TEST_F(WidgetTest, NestedStencilMasksClipInsideBothShapesAndClipTurnedChildren) {
    // A round minimap: its mask, a turned raw image inside, and a smaller round mask within it.
    Image* outer = Box(canvasObject, "round", {0, 0}, {180, 180});
    outer->GetGameObject().AddComponent<Mask>()->useStencil = true;
    auto& mapRect = Child(&outer->GetGameObject(), "map", {0, 0}, {180, 180});
    // A rectangle along the screen axes could not clip to the outer shape here; the stencil test
    // does not depend on the child's rotation.
    mapRect.GetTransform().SetLocalEulerAngles({0, 0, 35});
    mapRect.GetGameObject().AddComponent<RawImage>();
    Image* inner = Box(&outer->GetGameObject(), "inner", {0, 0}, {60, 60});
    auto* innerMask = inner->GetGameObject().AddComponent<Mask>();
    innerMask->useStencil = true;
    // The inner shape is not shown, so its draw ends in 0 where the outer mask's ends in 15.
    innerMask->showMaskGraphic = false;
    Box(&inner->GetGameObject(), "dot", {0, 0}, {20, 20});
    Box(canvasObject, "after", {300, 0}, {10, 10});
    Step();
    auto& backend = static_cast<NullBackend&>(render->Backend());
    std::vector<StencilState> states;
    for (const auto& d : backend.Draws()) states.push_back(d.stencil);
    // Outer shape; the turned map tests it; the inner shape raises it where the outer is; the
    // dot tests the inner level; the inner wipe lowers it back; the outer wipe; untouched.
    const std::vector<StencilState> expected = {{1, 8, 2, 15}, {1, 3, 0, 15}, {1, 3, 3, 0}, {2, 3, 0, 15},
                                                {2, 3, 4, 0},  {0, 8, 1, 0},  {0, 0, 0, 15}};
    EXPECT_EQ(states, expected);
}

}  // namespace
}  // namespace engine::testing
