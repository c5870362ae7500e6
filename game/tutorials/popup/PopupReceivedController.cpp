/*
 * Counts an amount up on a label, shows a notice for a while, then hides both notice and panel.
 * Show, ShowPopup and ShowMoneyCallback all end in the CountUp routine, which owns that sequence,
 * while Update scales the notice on its own whenever it is visible. Start must have run before a
 * showing, because it hides both objects and records the scale the pulse works from.
 */
#include "game/tutorials/popup/PopupReceivedController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

GT_DEFINE_TYPE(PopupReceivedController, "PopupReceivedController") {
    using P = PopupReceivedController;
    t.Field("mainContent", &P::mainContent)
        .Field("noticeGetNewItem", &P::noticeGetNewItem)
        .Field("textCointReceived", &P::textCointReceived)
        .Field("timeWaitToClosePopup", &P::timeWaitToClosePopup)
        .Field("scaleCurve", &P::scaleCurve)
        .Field("duration", &P::duration)
        .Field("startScale", &P::startScale)
        .Field("endScale", &P::endScale)
        .Field("valueCounting", &P::valueCounting)
        .Field("lerpDuration", &P::lerpDuration);
}

std::string PopupReceivedController::FormatAmount(int value) {
    if (value == 0) return {};
    const bool negative = value < 0;
    // Widened before the sign flips, since negating the lowest int would overflow.
    std::string digits = std::to_string(negative ? -static_cast<long long>(value) : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits left is a multiple of three: 1234567 gets
        // one before the 2 and one before the 5, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void PopupReceivedController::Start() {
    if (engine::GameObject* notice = noticeGetNewItem.Get()) {
        rectTransform = engine::Ref<engine::RectTransform>(notice->GetComponent<engine::RectTransform>());
        // Kept because Update overwrites the local scale each frame; scaling from the current
        // value instead would compound.
        initialScale = notice->GetTransform().GetLocalScale();
    }
    elapsedTime = 0;
    SetStatusNoticeGetNewItem(false);
    SetStatusMainContent(false);
}

void PopupReceivedController::SetStatusNoticeGetNewItem(bool value) {
    if (engine::GameObject* o = noticeGetNewItem.Get(); o && o->ActiveSelf() != value) o->SetActive(value);
}

void PopupReceivedController::SetStatusMainContent(bool value) {
    if (engine::GameObject* o = mainContent.Get(); o && o->ActiveSelf() != value) o->SetActive(value);
}

engine::Routine PopupReceivedController::Show() {
    SetStatusMainContent(true);
    co_await engine::WaitUntil([this] {
        const engine::GameObject* panel = mainContent.Get();
        return !panel || panel->ActiveInHierarchy();
    });
    co_await CountUp(valueCounting);
}

void PopupReceivedController::ShowPopup() {
    SetStatusMainContent(true);
    StartRoutine(CountUp(valueCounting));
}

void PopupReceivedController::ShowMoneyCallback(int value) { StartRoutine(CountUp(value)); }

engine::Routine PopupReceivedController::CountUp(int target) {
    float elapsed = 0;
    int shown = 0;
    // A lerp duration of 0 or less would divide by zero: it shows the amount at once.
    const float span = lerpDuration > 0 ? lerpDuration : 0;
    // A target of 0 or below skips the loop, leaves the label as it was and goes straight to the
    // notice.
    while (shown < target) {
        elapsed += engine::Time::DeltaTime();
        const float t = span > 0 ? elapsed / span : 1.0f;
        shown = static_cast<int>(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(target));
        if (engine::Text* label = textCointReceived.Get()) label->SetText(FormatAmount(shown));
        // The full amount stays up for another span before the notice appears.
        if (t >= 1) {
            elapsed = 0;
            co_await engine::WaitForSeconds(span);
        }
        co_await engine::WaitForFrame();
    }
    SetStatusNoticeGetNewItem(true);
    co_await engine::WaitForSeconds(timeWaitToClosePopup);
    SetStatusNoticeGetNewItem(false);
    SetStatusMainContent(false);
}

void PopupReceivedController::Update() {
    engine::GameObject* notice = noticeGetNewItem.Get();
    if (!notice || !notice->ActiveInHierarchy()) return;
    elapsedTime += engine::Time::DeltaTime();
    const float d = duration > 0 ? duration : 1.0f;
    // Folds the elapsed time into a value that runs from 0 to 1 and back: with duration 1, 1.5
    // seconds gives x 1.5 and p 0.5, which on the default curve and scales means 0.75 of the
    // initial scale.
    const float x = std::fmod(elapsedTime / d, 2.0f);
    const float p = x <= 1 ? x : 2 - x;
    const float c = std::clamp(scaleCurve.Evaluate(p), 0.0f, 1.0f);
    notice->GetTransform().SetLocalScale(initialScale * (startScale + (endScale - startScale) * c));
}
