/*
 * Shows one lesson at a time on its own canvas and lets a coroutine wait until that lesson is
 * over. LoadTutorial lays the lesson out, stores it in activeData and waits on markAsFinished;
 * clicks passed on by the relays, the hold and life timers in Update, or an outside caller set
 * that flag. Update then hides the overlay and drops the lesson. Controls have to be registered
 * under a lesson's id before it opens, because the highlight is measured at that moment.
 * StartTutorial and EndTutorial switch the canvas around a whole series of lessons.
 */
#include "game/tutorials/overlay/TutorialSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using T = TutorialSystemData;

GT_DEFINE_TYPE(TutorialSystem, "TutorialSystem") {
    t.Field("libraries", &TutorialSystem::libraries)
        .Field("canvas", &TutorialSystem::canvas)
        .Field("NoTouch", &TutorialSystem::NoTouch)
        .Field("blackImage", &TutorialSystem::blackImage)
        .Field("EveryWhereImg", &TutorialSystem::EveryWhereImg)
        .Field("NotouchImage", &TutorialSystem::NotouchImage)
        .Field("hintImage", &TutorialSystem::hintImage)
        .Field("Box", &TutorialSystem::Box)
        .Field("textBox", &TutorialSystem::textBox)
        .Field("hintEffect", &TutorialSystem::hintEffect)
        .Field("iconUnit", &TutorialSystem::iconUnit)
        .Field("icon", &TutorialSystem::icon);
}

GT_DEFINE_TYPE(TutorialPointerRelay, "TutorialPointerRelay") {
    t.Field("role", &TutorialPointerRelay::role).Field("system", &TutorialPointerRelay::system);
}

namespace {
// Accepts null, so template parts that are not assigned need no check at the call, and skips the
// call when the object is already in the wanted state.
void SetObjActive(engine::Component* c, bool value) {
    if (c && c->GetGameObject().ActiveSelf() != value) c->GetGameObject().SetActive(value);
}
}  // namespace

TutorialSystem* TutorialSystem::Instance() { return engine::SceneSingleton<TutorialSystem>::Instance(); }

void TutorialSystem::Awake() {
    engine::World::DontDestroyOnLoad(&GetGameObject());
    // Flattens the libraries into one list in their order, leaving out null entries, so later
    // searches can dereference each lesson without a check.
    TutorialsData.clear();
    for (const auto& lib : libraries) {
        if (!lib) continue;
        for (const auto& lesson : lib->data)
            if (lesson) TutorialsData.push_back(lesson);
    }
    if (engine::Canvas* c = canvas.Get()) {
        // The canvas stays off until StartTutorial; a lesson loaded before that would be laid out
        // but not drawn.
        c->SetEnabled(false);
        canvasGroup = engine::Ref<engine::CanvasGroup>(c->GetGameObject().GetComponent<engine::CanvasGroup>());
    }
}

void TutorialSystem::StartTutorial() {
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(true);
}

void TutorialSystem::EndTutorial() {
    if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

bool TutorialSystem::CanvasEnabled() const {
    const engine::Canvas* c = canvas.Get();
    return c && c->IsEnabled();
}

std::shared_ptr<TutorialSystemData> TutorialSystem::GetStepTutorial(const std::string& id) const {
    // With duplicate ids the earliest library entry wins.
    for (const auto& lesson : TutorialsData)
        if (lesson->IDTutorial == id) return lesson;
    return nullptr;
}

// Null means either that nothing was registered under the id or that the registered control is
// gone.
engine::RectTransform* TutorialSystem::GetRectansform(const std::string& id) const {
    auto it = uiUnits.find(id);
    return it == uiUnits.end() ? nullptr : it->second.Get();
}

// The latest registration replaces an earlier one. Owners pass the same rect to UnregisterElement,
// which uses it to tell their entry from a newer one.
void TutorialSystem::RegisterElement(const std::string& id, engine::RectTransform* rect) {
    uiUnits[id] = engine::Ref<engine::RectTransform>(rect);
}

void TutorialSystem::UnregisterElement(const std::string& id, engine::RectTransform* rect) {
    auto it = uiUnits.find(id);
    // A newer registration under the same id stays.
    if (it != uiUnits.end() && it->second.Get() == rect) uiUnits.erase(it);
}

// Fades the lesson in or out through alpha and leaves the canvas enabled, unlike EndTutorial.
void TutorialSystem::SetShown(bool shown) {
    if (engine::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(shown ? 1.0f : 0.0f);
    // The blocker works in reverse: it is a raycast target while no lesson is shown, so it can
    // catch taps between two lessons, and lets go once one appears.
    if (engine::Image* blocker = NoTouch.Get()) blocker->raycastTarget = !shown;
}

void TutorialSystem::ShowTutorial() { SetShown(true); }
void TutorialSystem::UnShowTutorial() { SetShown(false); }
void TutorialSystem::RemoveTutorial() { SetShown(false); }

// Takes the id by value, so the routine owns it for as long as it is suspended.
engine::Routine TutorialSystem::LoadTutorial(std::string idtutorial) {
    std::shared_ptr<TutorialSystemData> lesson = GetStepTutorial(idtutorial);
    if (!lesson) {
        // Nobody may wait for a lesson that can never show.
        GT_CLOG_ERROR("no lesson '" << idtutorial << "' in the lesson libraries; it ends at once");
        co_return;
    }
    co_await LoadTutorial(std::move(lesson));
}

engine::Routine TutorialSystem::LoadTutorial(std::shared_ptr<TutorialSystemData> data) {
    if (!data) co_return;
    // Must come before the wait: Present clears markAsFinished, and a flag left over from the
    // previous lesson would end this one immediately.
    Present(*data);
    activeData = data;
    // The wait may outlast the overlay, so the condition goes through a reference that can be
    // tested instead of a bare this; a destroyed overlay counts as finished.
    engine::Ref<TutorialSystem> self(this);
    auto finished = [self] { return !self || self->markAsFinished; };
    co_await engine::WaitUntil(finished);
    if (self) SetObjActive(self->hintEffect.Get(), false);
}

void TutorialSystem::Present(const TutorialSystemData& L) {
    markAsFinished = false;
    if (L.Has(T::CLICK)) clickCount = L.clickCount;
    if (!L.Has(T::AT_UNIT)) {
        SetObjActive(blackImage.Get(), false);
        SetObjActive(hintEffect.Get(), false);
    } else if (engine::RectTransform* target = GetRectansform(L.IDTutorial)) {
        Highlight(L, *target);
    }
    // Update counts these copies down, so the shared lesson data keeps its full times for another
    // showing.
    if (L.Has(T::HOLD)) holdTime = L.holdTime;
    if (L.Has(T::AUTO_CLEAR)) lifeTime = L.waitTime;
    if (engine::RectTransform* box = Box.Get()) {
        const bool withBox = L.Has(T::HAS_TEXT_BOX);
        SetObjActive(box, withBox);
        // Position, size and text are written only for a lesson with a box; otherwise the box is
        // hidden and keeps its old contents.
        if (withBox) {
            box->SetAnchoredPosition(L.textBoxPosition);
            box->SetSizeDelta(L.textBoxSize);
            if (engine::Text* label = textBox.Get()) label->SetText(L.text);
        }
    }
    if (L.Has(T::UNLOCK_TARGET)) {
        SetObjActive(EveryWhereImg.Get(), false);
        SetObjActive(NotouchImage.Get(), false);
    } else {
        SetObjActive(EveryWhereImg.Get(), true);
        SetObjActive(NoTouch.Get(), true);
    }
    SetShown(true);
}

// Places the highlight over the target by converting the target's world rectangle into overlay
// canvas units. It is done once per lesson, so a control that moves afterwards is not followed.
void TutorialSystem::Highlight(const TutorialSystemData& L, engine::RectTransform& target) {
    engine::RectTransform* hl = blackImage.Get();
    SetObjActive(hl, true);
    engine::Canvas* overlayCanvas = canvas.Get();
    // The overlay takes over the scaling settings of the target's canvas, so that sizes taken from
    // the target mean the same on both.
    if (engine::CanvasScaler* from = target.GetGameObject().GetComponentInParent<engine::CanvasScaler>(true)) {
        if (engine::CanvasScaler* to = overlayCanvas ? overlayCanvas->GetComponent<engine::CanvasScaler>() : nullptr) {
            to->screenMatchMode = from->screenMatchMode;
            to->uiScaleMode = from->uiScaleMode;
            to->matchWidthOrHeight = from->matchWidthOrHeight;
            to->referenceResolution = from->referenceResolution;
        }
    }
    GT_CLOG_DEBUG("highlight on '" << target.GetGameObject().GetName() << "' for '" << L.IDTutorial << "'");
    if (engine::Image* ring = hintImage.Get()) ring->SetEnabled(true);
    if (!hl) return;
    // The lesson's size is a margin added to the target's: a 200 by 80 button with a size of (20,
    // 10) gets a highlight of 220 by 90.
    hl->SetSizeDelta(glm::vec2(target.Width(), target.Height()) + L.size);
    glm::vec3 corners[4];
    target.GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre. Corners (100, 50) and
    // (300, 130) give (200, 90), which a canvas scale of 2 turns into the anchored position (100,
    // 45).
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    float scale = overlayCanvas ? overlayCanvas->GetTransform().GetLocalScale().x : 1.0f;
    // Prevents a division by zero when the canvas has been scaled to nothing.
    if (scale == 0) scale = 1;
    hl->SetAnchoredPosition(centre / scale);
    hl->GetTransform().SetLocalScale(target.GetTransform().GetLocalScale());
    if (L.Has(T::HINTICON)) {
        if (engine::RectTransform* fx = hintEffect.Get()) {
            // Copies the position just computed, so it has to follow the placement of the
            // highlight.
            fx->SetAnchoredPosition(hl->GetAnchoredPosition());
            SetObjActive(fx, true);
        }
        for (engine::Image* img : {iconUnit.Get(), icon.Get()}) {
            if (!img) continue;
            img->sprite = L.iconUnit;
            img->GetGameObject().GetComponent<engine::RectTransform>()->SetSizeDelta(L.sizeIcon);
        }
    } else {
        SetObjActive(hintEffect.Get(), false);
    }
    if (engine::Image* img = hl->GetGameObject().GetComponent<engine::Image>()) {
        img->sprite = L.iconUnit;
        // The image is left all but invisible: alpha is 1/255 for a lit lesson and 0 for the
        // others.
        img->SetColor(engine::Color(1, 1, 1, L.Has(T::LIGHTIMAGE) ? 1.0f / 255.0f : 0.0f));
    }
    // Replaces the size set from the target, so it must stay after it. An icon of 100 by 100 gives
    // 150 by 150.
    if (L.Has(T::LIGHTIMAGE)) hl->SetSizeDelta(L.sizeIcon + glm::vec2(50));
}

void TutorialSystem::OnClickHint(engine::PointerEventData&) {
    // Only raises the flag; hiding and clearing are left to Update. Clicks that arrive with no
    // active lesson are ignored.
    if (activeData && activeData->Has(T::CLICK | T::AT_HINT)) markAsFinished = true;
}

void TutorialSystem::OnClickAnywhere(engine::PointerEventData&) {
    if (activeData && activeData->Has(T::CLICK | T::ANYWHERE)) markAsFinished = true;
}

void TutorialSystem::OnPointerDown(engine::PointerEventData&) { isDown = true; }
void TutorialSystem::OnPointerUp(engine::PointerEventData&) { isDown = false; }
// Leaving the highlight counts as letting go, so the hold timer stops even though the finger is
// still down.
void TutorialSystem::OnPointerExit(engine::PointerEventData&) { isDown = false; }

std::string TutorialSystem::ActiveLessonId() const { return activeData ? activeData->IDTutorial : std::string(); }

void TutorialSystem::Update() {
    if (!activeData) return;
    // Runs on the update after the flag was set. If the waiting routine has opened another lesson
    // by then, Present has cleared the flag and the new lesson stays up.
    if (markAsFinished) {
        SetShown(false);
        activeData.reset();
        isDown = false;
        return;
    }
    // Lessons run on unscaled time so they go on while the game is paused.
    const float dt = engine::Time::UnscaledDeltaTime();
    if (activeData->Has(T::HOLD | T::AT_HINT) && isDown) {
        // Time is taken off only while pressed and is not restored on release, so holds add up:
        // with a holdTime of 2, a press of 1.2 seconds leaves 0.8 for the next.
        holdTime -= dt;
        if (holdTime <= 0) markAsFinished = true;
    }
    // A negative waitTime never starts the countdown. From 1.0 with steps of 0.4 the timer reads
    // 0.6, 0.2, then -0.2, and the third update ends the lesson.
    if (activeData->Has(T::AUTO_CLEAR) && lifeTime >= 0) {
        lifeTime -= dt;
        if (lifeTime < 0) markAsFinished = true;
    }
}

void TutorialPointerRelay::OnPointerClick(engine::PointerEventData& e) {
    // An assigned overlay takes precedence, with the singleton as fallback. For clicks, any role
    // other than Anywhere is treated as the highlight.
    TutorialSystem* s = system ? system.Get() : TutorialSystem::Instance();
    if (!s) return;
    if (role == Anywhere)
        s->OnClickAnywhere(e);
    else
        s->OnClickHint(e);
}

void TutorialPointerRelay::OnPointerDown(engine::PointerEventData& e) {
    // Down, up and exit are forwarded for the highlight alone, so pressing elsewhere cannot run
    // the hold timer.
    if (TutorialSystem* s = system ? system.Get() : TutorialSystem::Instance(); s && role == Hint) s->OnPointerDown(e);
}

void TutorialPointerRelay::OnPointerUp(engine::PointerEventData& e) {
    if (TutorialSystem* s = system ? system.Get() : TutorialSystem::Instance(); s && role == Hint) s->OnPointerUp(e);
}

void TutorialPointerRelay::OnPointerExit(engine::PointerEventData& e) {
    if (TutorialSystem* s = system ? system.Get() : TutorialSystem::Instance(); s && role == Hint) s->OnPointerExit(e);
}
