/*
 * Draws the push-up race: a marker gliding between key buttons, notices that rise and fade, rep
 * counters and the result board. The race first puts the indicators in key order with CopyIndex,
 * then aims the marker with SetIndex, and CustomUpdate moves it each step while a sequence is on.
 * Notices borrow labels from two pools filled in Start and give them back when their last fade
 * ends. Fades and moves run as tweens that outlive the call, so their callbacks hold checked
 * references instead of bare pointers to engine objects.
 */
#include "game/minigames/gym/UIGymGameplayVisualController.h"

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/ui/ButtonSection.h"

GT_DEFINE_TYPE(PoolingText, "PoolingText") {
    t.Field("text", &PoolingText::text);
    t.Field("parentPool", &PoolingText::parentPool);
    t.Field("amount", &PoolingText::amount);
}

GT_DEFINE_TYPE(ButtonIndicator, "ButtonIndicator") {
    t.Field("Index", &ButtonIndicator::Index);
    t.Field("target", &ButtonIndicator::target);
    t.Field("targetButtonImg", &ButtonIndicator::targetButtonImg);
}

GT_DEFINE_TYPE(ResultBoard, "ResultBoard") {
    t.Field("root", &ResultBoard::root);
    t.Field("buttonSection", &ResultBoard::buttonSection);
    t.Field("RectWin", &ResultBoard::RectWin);
    t.Field("RectLose", &ResultBoard::RectLose);
    t.Field("rectPlayer", &ResultBoard::rectPlayer);
    t.Field("rectAI", &ResultBoard::rectAI);
    t.Field("winColor", &ResultBoard::winColor);
    t.Field("loseColor", &ResultBoard::loseColor);
}

GT_DEFINE_TYPE(UIGymGameplayVisualController, "UIGymGameplayVisualController") {
    t.Field("indicators", &UIGymGameplayVisualController::indicators);
    t.Field("Target", &UIGymGameplayVisualController::Target);
    t.Field("canvasGroup", &UIGymGameplayVisualController::canvasGroup);
    t.Field("targetTime", &UIGymGameplayVisualController::targetTime);
    t.Field("notifText", &UIGymGameplayVisualController::notifText);
    t.Field("notifCanvasGroup", &UIGymGameplayVisualController::notifCanvasGroup);
    t.Field("playerRepTxt", &UIGymGameplayVisualController::playerRepTxt);
    t.Field("poolPlayerText", &UIGymGameplayVisualController::poolPlayerText);
    t.Field("resultBoard", &UIGymGameplayVisualController::resultBoard);
    t.Field("AIRepTxt", &UIGymGameplayVisualController::AIRepTxt);
    t.Field("poolAIText", &UIGymGameplayVisualController::poolAIText);
}

namespace {

// Fades from the alpha the group has now, so callers that need a fixed starting point set it
// first. Both callbacks test the reference, which lets a tween run on harmlessly after its group
// is gone.
engine::Tween FadeGroup(engine::CanvasGroup& group, float to, float seconds) {
    engine::Ref<engine::CanvasGroup> g(&group);
    return engine::Tween::To([g] { return g ? g->GetAlpha() : 0.0f; },
                             [g](float a) {
                                 if (g) g->SetAlpha(a);
                             },
                             to, seconds)
        .SetTarget(&group);
}

// Anchored position, then the anchors and the pivot.
void CopyPlacement(engine::RectTransform* to, const engine::RectTransform* from) {
    if (!to || !from) return;
    to->SetAnchoredPosition(from->anchoredPosition);
    to->SetAnchorMax(from->anchorMax);
    to->SetAnchorMin(from->anchorMin);
    to->SetPivot(from->pivot);
}

}  // namespace

// The copy starts hidden under parentPool, ready to be stored; Take is what switches it on. Null
// comes back when there is no template or it can't be instantiated.
engine::Text* PoolingText::Copy() {
    engine::Text* tmpl = text.Get();
    if (!tmpl) return nullptr;
    engine::GameObject* copy = engine::Instantiate(tmpl->GetGameObject(), parentPool.Get());
    if (!copy) return nullptr;
    copy->SetActive(false);
    return copy->GetComponent<engine::Text>();
}

// Hides the template, so that just its copies are seen, and stocks the pool ahead of play. With an
// amount of 0 the pool starts empty and Take makes labels on demand.
void PoolingText::Fill() {
    if (engine::Text* tmpl = text.Get()) tmpl->GetGameObject().SetActive(false);
    ListObjects.clear();
    for (int i = 0; i < amount; ++i)
        if (engine::Text* label = Copy()) ListObjects.emplace_back(label);
}

// Hands out the label that has waited longest, skipping entries whose label no longer exists. When
// none is left it makes a new one, so the pool grows with the number of notices on screen at once.
// The caller owes a Return for each label taken.
engine::Text* PoolingText::Take() {
    engine::Text* label = nullptr;
    while (!label && !ListObjects.empty()) {
        label = ListObjects.front().Get();
        ListObjects.erase(ListObjects.begin());
    }
    if (!label) label = Copy();
    if (label) label->GetGameObject().SetActive(true);
    return label;
}

void PoolingText::Return(engine::Text* label) {
    if (!label) return;
    label->GetGameObject().SetActive(false);
    ListObjects.emplace_back(label);
}

void ButtonIndicator::SetVisual(const std::shared_ptr<engine::Sprite>& sprite) const {
    if (engine::Image* img = targetButtonImg.Get()) img->sprite = sprite;
}

// Hooks the section's two buttons to the board. For an ad, adAction receives a closure to call
// once the ad is over; that closes the board and then tells the section it is done. Each call adds
// further listeners, so a second call would make one press act twice.
void ResultBoard::Initialize(std::function<void(CloseAction)> adAction, std::function<void()> leaveAction) {
    ButtonSection* section = buttonSection.Get();
    if (!section) return;
    ResultBoard* board = this;
    engine::Ref<ButtonSection> sectionRef(section);
    // The board is held by bare pointer, so the live section reference is tested before the board
    // is touched.
    section->OnAdsEvt.Add([board, sectionRef, adAction](ButtonSection::Callback done) {
        if (!sectionRef || !adAction) return;
        adAction([board, sectionRef, done] {
            if (sectionRef) board->Close();
            if (done) done();
        });
    });
    section->OnLeaveEvt.Add([leaveAction] {
        if (leaveAction) leaveAction();
    });
    section->OnLeaveEvt.Add([board, sectionRef] {
        if (sectionRef) board->Close();
    });
}

// Shows the board with a 0.4 second fade from clear. On a win the section gets the reward and its
// triple, so 500 gives 500 and 1500; on a loss both are 0 and the ad offer is off whatever adReady
// says.
void ResultBoard::SetResult(bool win, int reward, bool adReady) {
    engine::CanvasGroup* group = root.Get();
    if (group) {
        group->GetGameObject().SetActive(true);
        group->SetAlpha(0);
        FadeGroup(*group, 1, 0.4f);
    }
    // The badges trade sides with the outcome: the win badge takes the player's placement on a win
    // and the opponent's on a loss, and the lose badge takes the other one.
    CopyPlacement(RectWin.Get(), win ? rectPlayer.Get() : rectAI.Get());
    CopyPlacement(RectLose.Get(), win ? rectAI.Get() : rectPlayer.Get());
    if (ButtonSection* section = buttonSection.Get())
        section->ShowTableSection(win, win ? static_cast<float>(reward) : 0, win ? 3.0f * reward : 0,
                                  win && adReady);
}

// The object is switched off when the 0.2 second fade completes, not at the call, so Shown can
// still be true for that long.
void ResultBoard::Close() {
    engine::CanvasGroup* group = root.Get();
    if (!group) return;
    group->GetGameObject().SetActive(true);
    engine::Ref<engine::CanvasGroup> g(group);
    FadeGroup(*group, 0, 0.2f).OnComplete([g] {
        if (g) g->GetGameObject().SetActive(false);
    });
}

bool ResultBoard::Shown() const {
    const engine::CanvasGroup* group = root.Get();
    return group && group->GetGameObject().ActiveInHierarchy();
}

void UIGymGameplayVisualController::Start() {
    poolPlayerText.Fill();
    poolAIText.Fill();
}

// The pointer leads into the indicators vector, so it must not be kept across CopyIndex, which
// replaces that vector.
const ButtonIndicator* UIGymGameplayVisualController::FindIndicator(int keyIndex) const {
    for (const ButtonIndicator& b : indicators)
        if (b.Index == keyIndex) return &b;
    return nullptr;
}

// Puts the marker on the current button and works out its path to the next. Both arguments are
// positions in indicators, not Index values, which is why CopyIndex has to run first. A position
// out of range or an unset target leaves the earlier path as it was.
void UIGymGameplayVisualController::SetIndex(int current, int nextIndex, float speed) {
    index = current;
    speedP = speed;
    const int n = static_cast<int>(indicators.size());
    if (current < 0 || current >= n || nextIndex < 0 || nextIndex >= n) return;
    engine::RectTransform* from = indicators[current].target.Get();
    engine::RectTransform* to = indicators[nextIndex].target.Get();
    if (!from || !to) return;
    if (engine::RectTransform* marker = Target.Get()) marker->SetAnchoredPosition(from->GetAnchoredPosition());
    const glm::vec3 delta = to->GetAnchoredPosition3D() - from->GetAnchoredPosition3D();
    targetDist = glm::length(delta);
    // Two buttons at the same spot would mean dividing by zero; a zero direction leaves the marker
    // standing instead.
    dir = targetDist <= 1e-5f ? glm::vec3(0) : delta / targetDist;
}

void UIGymGameplayVisualController::CustomUpdate() {
    if (!beginSequence || targetTime <= 0) return;
    engine::RectTransform* marker = Target.Get();
    if (!marker) return;
    // The marker covers the whole distance in targetTime at speed 1. With 300 units, 2 seconds and
    // speedP 1.5 it moves 300 / 2 * 1.5 = 225 units a second.
    marker->SetAnchoredPosition3D(marker->GetAnchoredPosition3D() +
                                  dir * (targetDist / targetTime) * engine::Time::DeltaTime() * speedP);
}

void UIGymGameplayVisualController::ShowIndicator(bool show, float seconds) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    // Alpha jumps to the opposite end first, so the fade covers the full range even if an earlier
    // one was cut short.
    group->SetAlpha(show ? 0.0f : 1.0f);
    FadeGroup(*group, show ? 1.0f : 0.0f, seconds);
}

// Rebuilds the row in the order of keyIndices, so that position i here is the race's key i.
// Indicators that no key names are dropped, and a key without an indicator is skipped, which would
// shift the positions after it.
void UIGymGameplayVisualController::CopyIndex(const std::vector<int>& keyIndices) {
    std::vector<ButtonIndicator> ordered;
    for (int key : keyIndices)
        if (const ButtonIndicator* b = FindIndicator(key)) ordered.push_back(*b);
    indicators = std::move(ordered);
}

// Takes a label, moves it from start to kNoticeEnd in half a second while it fades in, then calls
// onComplete, fades it out in 0.3 seconds and returns it to the pool. If no label can be had,
// onComplete is not called.
void UIGymGameplayVisualController::Rise(PoolingText& pool, glm::vec2 start, const std::string& text,
                                          std::function<void()> onComplete) {
    engine::Text* label = pool.Take();
    if (!label) return;
    engine::GameObject& go = label->GetGameObject();
    auto* rect = go.GetComponent<engine::RectTransform>();
    auto* group = go.GetComponent<engine::CanvasGroup>();
    if (rect) rect->SetAnchoredPosition(start);
    if (group) {
        group->SetAlpha(0);
        FadeGroup(*group, 1, 0.5f);
    }
    label->SetText(text);
    engine::Ref<engine::Text> labelRef(label);
    engine::Ref<engine::RectTransform> rectRef(rect);
    engine::Ref<engine::CanvasGroup> groupRef(group);
    engine::Ref<UIGymGameplayVisualController> self(this);
    // The pool is a member of this controller, so a live self is what makes this pointer usable
    // when the fade ends later.
    PoolingText* poolPtr = &pool;
    auto finish = [self, poolPtr, labelRef, groupRef, onComplete] {
        if (onComplete) onComplete();
        auto back = [self, poolPtr, labelRef] {
            if (self && labelRef) poolPtr->Return(labelRef.Get());
        };
        if (groupRef) {
            FadeGroup(*groupRef.Get(), 0, 0.3f).OnComplete(back);
        } else {
            back();
        }
    };
    // With nothing to move, the ending runs at once, so onComplete is still called and the label
    // still finds its way back.
    if (!rect) {
        finish();
        return;
    }
    engine::Tween::To([rectRef] { return rectRef ? rectRef->GetAnchoredPosition() : glm::vec2(0); },
                      [rectRef](glm::vec2 p) {
                          if (rectRef) rectRef->SetAnchoredPosition(p);
                      },
                      kNoticeEnd, 0.5f)
        .SetTarget(rect)
        .OnComplete(finish);
}

void UIGymGameplayVisualController::ShowNotif(const std::string& text, std::function<void()> onComplete) {
    Rise(poolPlayerText, kPlayerNoticeStart, text, std::move(onComplete));
}

void UIGymGameplayVisualController::ShowAINotif(const std::string& text, std::function<void()> onComplete) {
    Rise(poolAIText, kAINoticeStart, text, std::move(onComplete));
}

void UIGymGameplayVisualController::SetPlayerRep(const std::string& text) {
    if (engine::Text* label = playerRepTxt.Get()) label->SetText(text);
}

void UIGymGameplayVisualController::SetAIRep(const std::string& text) {
    if (engine::Text* label = AIRepTxt.Get()) label->SetText(text);
}

// Switches the counters' parent objects, so whatever else hangs under those parents appears and
// disappears with the numbers.
void UIGymGameplayVisualController::ShowRepTxt(bool show) {
    for (engine::Text* label : {playerRepTxt.Get(), AIRepTxt.Get()})
        if (label)
            if (engine::Transform* parent = label->GetTransform().GetParent())
                parent->GetGameObject().SetActive(show);
}
