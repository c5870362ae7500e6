/*
 * Feeds mouse and touch input at screen positions, steps the world so that events are dispatched,
 * and checks which component reacted. Recorder keeps events in the order they arrive, while
 * Button, Joystick and TouchButton are checked through their listeners, states and the controls
 * they write. Input sent between two steps is seen by the next one, so a test steps after each
 * change whose event it wants to tell apart. Positions are pixels of an 800 by 600 screen, and
 * boxes are placed from its centre at (400, 300).
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TouchButton.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::testing {
namespace {

// Writes every pointer event it receives, with the drag deltas.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Kept as words in order of arrival, so that a test can compare the whole sequence at once.
    std::vector<std::string> log;
    std::vector<glm::vec2> dragDeltas;
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        log.push_back("drag");
        // Copied out here, as the event data belongs to the caller.
        dragDeltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

using PointerTest = UiFixture;

// Counts from the start of the log, so the numbers expected after repeated clicks are running
// totals.
int Clicks(const Recorder& r) {
    return static_cast<int>(std::count(r.log.begin(), r.log.end(), "click"));
}

// The listeners capture this struct by reference and write its counters, so it has to stay alive
// and in place while the buttons are clicked.
struct TwoButtons {
    Button* below;
    Button* above;
    int belowClicks = 0, aboveClicks = 0;
};

TEST_F(PointerTest, ClickGoesToTheTopmostTargetAndGroupsGateIt) {
    auto make = [&](const char* name) {
        Image* img = Box(canvasObject, name, {0, 0}, {100, 100});
        return img->GetGameObject().AddComponent<Button>();
    };
    // Braces evaluate their entries from left to right, so "above" is created last and is drawn on
    // top. Swapping them would swap the expected winner.
    TwoButtons b{make("below"), make("above")};
    b.below->onClick.AddListener([&] { ++b.belowClicks; });
    b.above->onClick.AddListener([&] { ++b.aboveClicks; });
    // The group is on the upper button alone, so its switches leave the lower one clickable.
    auto* group = b.above->GetGameObject().AddComponent<CanvasGroup>();

    struct Case {
        const char* name;
        bool interactable, blocks, raycastTarget;
        int below, above;
    };
    // Blocking and reacting are separate: a button that is not interactable still swallows the
    // click, while one that raycasts skip lets it through to the button below.
    const Case cases[] = {
        {"topmost takes it", true, true, true, 0, 1},
        {"not interactable still blocks", false, true, true, 0, 0},
        {"raycasts off passes through", true, false, true, 1, 0},
        {"not a raycast target passes through", true, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        b.belowClicks = b.aboveClicks = 0;
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocks;
        b.above->GetComponent<Image>()->raycastTarget = c.raycastTarget;
        Click({400, 300});
        EXPECT_EQ(b.belowClicks, c.below) << c.name;
        EXPECT_EQ(b.aboveClicks, c.above) << c.name;
    }
    // The pointer still rests at (400, 300) after the last case, where the lower button is hit.
    EXPECT_TRUE(events->IsPointerOverGameObject());
    Click({10, 10});
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

// A screen canvas kept under a moved, turned and scaled world object (a shop's screen inside
// its set) still covers the screen and takes clicks where it is drawn.
TEST_F(PointerTest, AScreenCanvasUnderAWorldObjectCoversTheScreen) {
    GameObject* set = world.CreateObject("Set");
    set->GetTransform().SetPosition({-40, 3, 120});
    set->GetTransform().SetRotation(glm::angleAxis(glm::radians(135.0f), glm::vec3(0, 1, 0)));
    set->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* screenObj = world.CreateObject("Screen");
    // With false the local values are kept, so the screen object really inherits the set's offset,
    // turn and scale.
    screenObj->GetTransform().SetParent(&set->GetTransform(), false);
    screenObj->AddComponent<Canvas>();
    // The box is centred on (400 + 300, 300 + 200) = (700, 500), so its lower left corner is
    // expected at (650, 450).
    Image* img = Box(screenObj, "corner", {300, 200}, {100, 100});
    auto* button = img->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    for (int frame = 0; frame < 2; ++frame) {  // placing again leaves it where it is
        Canvas::ForceUpdateCanvases();
        const Rect r = RectTransform::Of(img->GetGameObject()).WorldRect();
        EXPECT_NEAR(r.x, 650, 1e-2f);
        EXPECT_NEAR(r.y, 450, 1e-2f);
        EXPECT_NEAR(r.width, 100, 1e-2f);
        EXPECT_NEAR(r.height, 100, 1e-2f);
    }
    Click(Screen(700, 500));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, SortingOrderAndDisabledCanvases) {
    Image* low = Box(canvasObject, "low", {0, 0}, {100, 100});
    GameObject* second = world.CreateObject("Second");
    Canvas* top = second->AddComponent<Canvas>();
    Image* high = Box(second, "high", {0, 0}, {100, 100});
    auto* lowRec = low->GetGameObject().AddComponent<Recorder>();
    auto* highRec = high->GetGameObject().AddComponent<Recorder>();
    canvas->sortingOrder = 5;  // drawn over the later canvas
    Click({400, 300});
    EXPECT_EQ(Clicks(*lowRec), 1);
    EXPECT_EQ(Clicks(*highRec), 0);

    // A nested canvas overriding the sorting draws above.
    GameObject* nested = world.CreateObject("Nested");
    nested->GetTransform().SetParent(&second->GetTransform(), false);
    RectTransform::Of(*nested);
    auto* nc = nested->AddComponent<Canvas>();
    // Its own order of 10 now counts instead of its parent's place, and beats the 5 of the first
    // canvas.
    nc->overrideSorting = true;
    nc->sortingOrder = 10;
    Image* over = Box(nested, "over", {0, 0}, {100, 100});
    auto* overRec = over->GetGameObject().AddComponent<Recorder>();
    Click({400, 300});
    EXPECT_EQ(Clicks(*lowRec), 1);
    EXPECT_EQ(Clicks(*overRec), 1);

    // A disabled canvas neither draws nor takes events.
    nc->SetEnabled(false);
    // With both upper canvases off, the click falls through to the low box, whose total goes from
    // 1 to 2.
    top->SetEnabled(false);
    Click({400, 300});
    EXPECT_EQ(Clicks(*overRec), 1);
    EXPECT_EQ(Clicks(*lowRec), 2);
}

TEST_F(PointerTest, EventOrderAndDragDeltasSinceTheLastDrag) {
    // The box spans x 300 to 500 and y 200 to 400, so the pointer stays inside it until the final
    // move.
    Image* img = Box(canvasObject, "target", {0, 0}, {200, 200});
    auto* rec = img->GetGameObject().AddComponent<Recorder>();
    Input::OnMouseMove(400, 300);
    Step();
    Input::OnMouseButton(0, true);
    Step();
    Input::OnMouseMove(404, 300);  // under the drag threshold
    Step();
    // Now 20 pixels from the press, which passes the threshold: this one step brings both "begin"
    // and the first "drag".
    Input::OnMouseMove(420, 300);
    Step();
    Input::OnMouseMove(450, 310);
    Step();
    Step();  // no motion: no drag event
    // The release is still over the pressed object, so it gives a click even after a drag, placed
    // between "up" and "end".
    Input::OnMouseButton(0, false);
    Step();
    Input::OnMouseMove(700, 500);
    Step();
    const std::vector<std::string> expected{"enter", "down",  "begin", "drag", "drag",
                                            "up",    "click", "end",   "exit"};
    EXPECT_EQ(rec->log, expected);
    ASSERT_EQ(rec->dragDeltas.size(), 2u);
    EXPECT_EQ(rec->dragDeltas[0], glm::vec2(20, 0));  // from the press, below-threshold motion included
    // Measured from the previous drag event: 450 - 420 = 30 and 310 - 300 = 10.
    EXPECT_EQ(rec->dragDeltas[1], glm::vec2(30, 10));
}

TEST_F(PointerTest, ButtonStatesListenersAndMaskedHits) {
    Image* img = Box(canvasObject, "button", {0, 0}, {100, 40});
    auto* button = img->GetGameObject().AddComponent<Button>();
    int a = 0, b = 0;
    button->onClick.AddListener([&] { ++a; });
    button->onClick.AddListener([&] { ++b; });
    Input::OnMouseMove(400, 300);
    Step();
    EXPECT_TRUE(button->IsPointerInside());
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Highlighted);
    Input::OnMouseButton(0, true);
    Step();
    EXPECT_TRUE(button->IsPressed());
    Input::OnMouseButton(0, false);
    Step();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(a + b, 2);
    // After this a click reaches no listener, so the sum stays at 2.
    button->onClick.RemoveAllListeners();
    Click({400, 300});
    EXPECT_EQ(a + b, 2);
    button->interactable = false;
    // A fresh listener is added so that the unchanged count shows the button refusing the click,
    // not a lack of listeners.
    button->onClick.AddListener([&] { ++a; });
    Click({400, 300});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Disabled);

    // A mask clips the hits of what lies outside it.
    RectTransform& maskRt = Child(canvasObject, "mask", {0, 100}, {50, 50});
    maskRt.GetGameObject().AddComponent<RectMask2D>();
    // The image spans x 250 to 550, but the mask lets through only 375 to 425. The click at x =
    // 500 is inside the image and outside the mask, the one at 400 inside both.
    Image* inside = Box(&maskRt.GetGameObject(), "wide", {0, 0}, {300, 50});
    auto* rec = inside->GetGameObject().AddComponent<Recorder>();
    Click({500, 400});
    EXPECT_EQ(Clicks(*rec), 0);
    Click({400, 400});
    EXPECT_EQ(Clicks(*rec), 1);
}

TEST_F(PointerTest, JoystickAndTouchButtonFeedTheTouchControls) {
    RectTransform& area = Child(canvasObject, "stick", {-300, -200}, {120, 120});  // centre (100, 100)
    area.GetGameObject().AddComponent<Image>();
    auto* stick = area.GetGameObject().AddComponent<Joystick>();
    stick->movementRange = 50;
    RectTransform& knob = Child(&area.GetGameObject(), "knob", {0, 0}, {30, 30});
    stick->handle = &knob;
    Image* fire = Box(canvasObject, "jump", {300, -200}, {80, 80});  // centre (700, 100)
    fire->GetGameObject().AddComponent<TouchButton>()->keyName = "Jump";

    // The press is 25 pixels right of the stick's centre, and 25 / 50 = 0.5. The press itself sets
    // the axis, without a drag.
    Input::OnMouseMove(125, 100);
    Input::OnMouseButton(0, true);
    Step(2);  // widget writes show from the next input phase
    EXPECT_NEAR(TouchControls::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(TouchControls::GetAxis("Vertical"), 0, 1e-4f);
    Input::OnMouseMove(100, 300);  // far above: clamped to the unit circle
    Step(2);
    EXPECT_NEAR(TouchControls::GetAxis("Vertical"), 1, 1e-4f);
    // The pointer is 200 pixels up, but the knob stops at the movement range of 50.
    EXPECT_EQ(knob.anchoredPosition, glm::vec2(0, 50));

    // A finger on the button while the mouse holds the stick.
    Input::OnTouch(3, TouchPhase::Began, 700, 100);
    Step(2);
    EXPECT_TRUE(TouchControls::GetKey("Jump"));
    EXPECT_NEAR(TouchControls::GetAxis("Vertical"), 1, 1e-4f);
    Input::OnTouch(3, TouchPhase::Ended, 700, 100);
    Input::OnMouseButton(0, false);
    Step(2);
    EXPECT_FALSE(TouchControls::GetKey("Jump"));
    EXPECT_EQ(TouchControls::GetAxis("Vertical"), 0);

    // Hiding a held stick lets go.
    stick->verticalAxis = "StickY";
    Input::OnMouseMove(100, 150);
    Input::OnMouseButton(0, true);
    Step(2);
    EXPECT_NEAR(TouchControls::GetAxis("StickY"), 1, 1e-4f);
    // The mouse button is still down, so the axis has to return to 0 because the stick was hidden
    // and not because of a release.
    area.GetGameObject().SetActive(false);
    Step(2);
    EXPECT_EQ(TouchControls::GetAxis("StickY"), 0);
    // Lets go of the button so that no held press is left in the input state.
    Input::OnMouseButton(0, false);
    Step();
}

TEST_F(PointerTest, TouchButtonShowsItsStateSpritesAndTakesANewNeutralOne) {
    Image* img = Box(canvasObject, "interact", {0, 0}, {80, 80});  // centre (400, 300)
    auto* button = img->GetGameObject().AddComponent<TouchButton>();
    // The sprites have no texture; they are told apart by identity alone.
    auto neutral = Sprite::Create(nullptr), pressed = Sprite::Create(nullptr), other = Sprite::Create(nullptr);
    button->neutralSprite = neutral;
    button->pressedSprite = pressed;
    Step();
    EXPECT_EQ(img->sprite, neutral);
    Input::OnMouseMove(400, 300);
    Input::OnMouseButton(0, true);
    Step();
    EXPECT_EQ(img->sprite, pressed);
    // The new sprite is stored but not shown yet; the release below brings it up.
    button->SetNeutralSprite(other);  // while held the pressed one stays
    EXPECT_EQ(img->sprite, pressed);
    Input::OnMouseButton(0, false);
    Step();
    EXPECT_EQ(img->sprite, other);
    // While the button is not held the change shows at once, without a step.
    button->SetNeutralSprite(nullptr);
    EXPECT_EQ(img->sprite, nullptr) << "no neutral sprite shows none";

    // Without state sprites the image keeps the sprite content gave it.
    Image* plain = Box(canvasObject, "plain", {200, 0}, {80, 80});
    plain->sprite = neutral;
    // Neither state sprite is set, so the button must not replace the image's sprite with an empty
    // one.
    plain->GetGameObject().AddComponent<TouchButton>();
    Step();
    EXPECT_EQ(plain->sprite, neutral);
}

TEST_F(PointerTest, ScreenPointToLocalPoint) {
    RectTransform& rt = Child(canvasObject, "r", {100, 50}, {100, 100});
    // The rect is centred on (500, 350) and the scale doubles it on screen, to x 400 to 600 and y
    // 250 to 450.
    rt.GetTransform().SetLocalScale({2, 2, 1});
    Canvas::ForceUpdateCanvases();
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {520, 370}, nullptr, local));
    // The point is 20 pixels from the centre on each axis, and dividing by the scale of 2 gives 10
    // local units.
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
    // x = 590 is inside only because the scale counts: unscaled, the rect would end at 550.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {590, 440}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {610, 440}));
}

}  // namespace
}  // namespace engine::testing
