/*
 * Exercises the tutorial overlay by itself: which input ends a lesson, where the highlight goes
 * and how named controls are registered. A small component waits for a lesson in a coroutine and
 * raises a flag once the wait is over, while the fixture wires up an overlay by hand. Tests add a
 * lesson, start it, send pointer events straight to the overlay and step frames before reading the
 * flag, since waiting routines move on only as frames run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorials/overlay/TutorialSystem.h"
#include "game/tutorials/overlay/TutorialUIHealper.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using T = TutorialSystemData;

namespace {

// A runner for a lesson routine, as the steps and hints use the overlay.
class LessonRunner : public Component {
    GT_TYPE(LessonRunner, Component)
public:
    bool ended = false;
    void Run(std::string id) { StartRoutine(Body(std::move(id))); }

private:
    // The id is taken by value because the coroutine keeps its parameters while suspended; a
    // reference could dangle once Run has returned.
    Routine Body(std::string id) {
        // Cleared on each start, so one runner can serve several lessons in a row.
        ended = false;
        co_await TutorialSystem::Instance()->LoadTutorial(std::move(id));
        ended = true;
    }
};
GT_DEFINE_TYPE(LessonRunner, "test.LessonRunner") {}

std::shared_ptr<T> Lesson(const std::string& id, int bits) {
    auto l = std::make_shared<T>();
    l->IDTutorial = id;
    l->type = bits;
    return l;
}

class OverlayTest : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* root = CreateObject("Overlay");
        RectTransform::Of(*root);
        canvasComp = root->AddComponent<Canvas>();
        group = root->AddComponent<CanvasGroup>();
        auto child = [&](const std::string& name) {
            GameObject* o = CreateObject(name);
            o->GetTransform().SetParent(&root->GetTransform(), false);
            return &RectTransform::Of(*o);
        };
        RectTransform* blocker = child("NoTouch");
        RectTransform* hl = child("Highlight");
        RectTransform* anywhere = child("Anywhere");
        RectTransform* box = child("Box");
        RectTransform* fx = child("HintEffect");
        GameObject* label = CreateObject("Label");
        auto lib = std::make_shared<TutorialDataLibrary>();
        lessons = &lib->data;
        sys = root->AddComponent<TutorialSystem>();
        sys->libraries = {lib};
        sys->canvas = Ref<Canvas>(canvasComp);
        sys->canvasGroup = Ref<CanvasGroup>(group);
        // The blocker is wired twice, as the image whose raycastTarget stops touches and as the
        // rectangle that gets placed.
        sys->NoTouch = Ref<Image>(blocker->GetGameObject().AddComponent<Image>());
        sys->NotouchImage = Ref<RectTransform>(blocker);
        sys->blackImage = Ref<RectTransform>(hl);
        hl->GetGameObject().AddComponent<Image>();
        sys->EveryWhereImg = Ref<RectTransform>(anywhere);
        sys->Box = Ref<RectTransform>(box);
        sys->textBox = Ref<Text>(label->AddComponent<Text>());
        sys->hintEffect = Ref<RectTransform>(fx);
        runner = CreateObject("Runner")->AddComponent<LessonRunner>();
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        WorldFixture::TearDown();
    }
    // Lessons added after creation are added to the joined list directly.
    void Add(std::shared_ptr<T> l) { sys->TutorialsData.push_back(std::move(l)); }
    // Steps one frame after starting, so the lesson is loaded, and an unknown one has already
    // ended, when this returns.
    void Start(const std::string& id) {
        runner->Run(id);
        StepFrames(1);
    }
    PointerEventData e;
    Canvas* canvasComp = nullptr;
    CanvasGroup* group = nullptr;
    TutorialSystem* sys = nullptr;
    LessonRunner* runner = nullptr;
    std::vector<std::shared_ptr<T>>* lessons = nullptr;
};

// Sends the listed clicks to one lesson per case. A click ends a lesson only if the bits name both
// the click and the place where it landed.
TEST_F(OverlayTest, FinishingRulesFollowTheBits) {
    struct Case {
        int bits;
        bool hintClick, anywhereClick, ends;
    } cases[] = {
        {T::CLICK | T::AT_HINT, true, false, true},
        {T::CLICK | T::ANYWHERE, false, true, true},
        {T::CLICK | T::AT_HINT, false, true, false},   // a click elsewhere does not count
        {T::CLICK, true, true, false},                 // no place: never ends
        {T::AT_UNIT, true, true, false},
        {T::HOLD, true, true, false},                  // a hold needs AT_HINT
    };
    int n = 0;
    for (const Case& c : cases) {
        // Lessons pile up in the list from case to case, so each needs an id of its own to be
        // found.
        const std::string id = "l" + std::to_string(n++);
        auto l = Lesson(id, c.bits);
        l->clickCount = 3;  // copied, never counted
        Add(l);
        Start(id);
        // Nothing has been clicked yet, so an ending here would make the rest of the case
        // meaningless.
        ASSERT_FALSE(runner->ended) << id;
        if (c.hintClick) sys->OnClickHint(e);
        if (c.anywhereClick) sys->OnClickAnywhere(e);
        StepFrames(2);
        EXPECT_EQ(runner->ended, c.ends) << "bits " << c.bits;
        if (!c.ends) {
            sys->markAsFinished = true;  // release the runner for the next case
            StepFrames(2);
        }
        // Holds for both outcomes: a lesson ended by its click and one released by hand both leave
        // the overlay without an active lesson.
        EXPECT_EQ(sys->activeData, nullptr);
    }
}

// 0.6 s and 0.5 s are each too short for the 1 s hold, but together make 1.1 s. The second spent
// released in between must not count, or the lesson would have ended there.
TEST_F(OverlayTest, HoldsAddUpAcrossReleasesOnRealTime) {
    auto l = Lesson("hold", T::HOLD | T::AT_HINT);
    l->holdTime = 1.0f;
    Add(l);
    Time::SetTimeScale(0);  // lessons run while the game is paused
    Start("hold");
    sys->OnPointerDown(e);
    StepSeconds(0.6f);
    sys->OnPointerUp(e);
    StepSeconds(1.0f);
    EXPECT_FALSE(runner->ended);
    sys->OnPointerDown(e);
    StepSeconds(0.5f);
    EXPECT_TRUE(runner->ended);
}

// The lesson with its wait time left alone ends within two frames, while -1 keeps waiting through
// 30 s.
TEST_F(OverlayTest, AutoClearWaitsItsTimeAndANegativeTimeNeverEnds) {
    Add(Lesson("zero", T::AUTO_CLEAR));
    auto never = Lesson("never", T::AUTO_CLEAR);
    never->waitTime = -1;
    Add(never);
    Start("zero");
    StepFrames(1);
    EXPECT_TRUE(runner->ended);
    Start("never");
    StepSeconds(30);
    EXPECT_FALSE(runner->ended);
}

TEST_F(OverlayTest, AnUnknownLessonEndsAtOnceWithAnError) {
    Start("no_such_lesson");
    EXPECT_TRUE(runner->ended);
    EXPECT_TRUE(Logged("no lesson 'no_such_lesson'"));
}

// The control covers (100, 100) to (300, 200) in the world, so its centre is (200, 150). On an
// overlay scaled by 2 that becomes (100, 75) in canvas units, which is where the highlight must
// sit.
TEST_F(OverlayTest, HighlightSitsOnTheControlOnAScaledCanvas) {
    GameObject* ctl = CreateObject("Control");
    RectTransform& rt = RectTransform::Of(*ctl);
    // Anchors and pivot at the lower left make the position below the rectangle's lower-left
    // corner.
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0);
    rt.sizeDelta = {200, 100};
    ctl->GetTransform().SetPosition({100, 100, 0});  // world corners (100, 100) and (300, 200)
    sys->RegisterElement("unit", &rt);
    sys->GetTransform().SetLocalScale(glm::vec3(2));
    auto l = Lesson("unit", T::AT_UNIT | T::CLICK | T::AT_HINT | T::LIGHTIMAGE);
    l->size = {30, 30};
    l->sizeIcon = {100, 80};
    Add(l);
    // The canvas places its own root each frame; the scale here stands for a scaler's.
    canvasComp->SetEnabled(false);
    Start("unit");
    glm::vec3 c[4];
    rt.GetWorldCorners(c);
    // Confirms the starting numbers: the control is not a child of the overlay, so the overlay's
    // scale must not have moved it.
    ASSERT_EQ(glm::vec2(c[0]), glm::vec2(100, 100));
    ASSERT_EQ(glm::vec2(c[2]), glm::vec2(300, 200));
    RectTransform* hl = sys->blackImage.Get();
    EXPECT_TRUE(hl->GetGameObject().ActiveSelf());
    EXPECT_EQ(hl->anchoredPosition, glm::vec2(100, 75));
    EXPECT_EQ(hl->sizeDelta, glm::vec2(150, 130));  // the icon size wins over `size`
    EXPECT_NEAR(hl->GetGameObject().GetComponent<Image>()->GetColor().a, 1.0f / 255.0f, 1e-6);
    EXPECT_EQ(group->alpha, 1.0f);
    sys->OnClickHint(e);
    StepFrames(1);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(sys->NoTouch->raycastTarget);  // frozen between lessons
}

// Two components register the same name. Switching off the earlier one must remove just its own
// entry and leave the later control in place.
TEST_F(OverlayTest, TheLaterRegistrationWinsAndSurvivesTheEarlierOnesDisable) {
    auto make = [&](const std::string& name) {
        GameObject* o = CreateObject(name);
        auto* h = o->AddComponent<TutorialUIHealper>();
        h->units.push_back({"jump", Ref<RectTransform>(&RectTransform::Of(*o))});
        // The unit is added after the component already exists, so the object is switched off and
        // on again to get it registered.
        o->SetActive(false);
        o->SetActive(true);
        return o;
    };
    GameObject* first = make("first");
    GameObject* second = make("second");
    EXPECT_EQ(&sys->GetRectansform("jump")->GetGameObject(), second);
    first->SetActive(false);
    EXPECT_EQ(&sys->GetRectansform("jump")->GetGameObject(), second);
    second->SetActive(false);
    // There is no return to the first control, which is switched off by now; the name is simply
    // unknown.
    EXPECT_EQ(sys->GetRectansform("jump"), nullptr);
}

// The overlay holds one lesson at a time, so loading "b" replaces "a" while the first runner is
// still waiting. Both runners then depend on "b" and are released by the same click.
TEST_F(OverlayTest, TwoWaitersEndTogetherWithTheLaterLesson) {
    Add(Lesson("a", T::CLICK | T::AT_HINT));
    Add(Lesson("b", T::CLICK | T::ANYWHERE));
    auto* other = CreateObject("Other")->AddComponent<LessonRunner>();
    Start("a");
    other->Run("b");
    StepFrames(1);
    sys->OnClickHint(e);  // "a" was replaced: its bits no longer count
    StepFrames(1);
    EXPECT_FALSE(runner->ended);
    sys->OnClickAnywhere(e);
    StepFrames(1);
    EXPECT_TRUE(runner->ended);
    EXPECT_TRUE(other->ended);
}

}  // namespace
