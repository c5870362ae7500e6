/*
 * Shows a text hint next to a UI target, looked up by id. Start must run first, because it fills
 * dictHints from the hints list and sets initDone, without which ActiveHint does nothing.
 * ActiveHint reports through finishHint, which RunHint waits for and clears between hints.
 */
#include "game/tutorials/hints/HintModule.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

GT_DEFINE_TYPE(HintData, "HintData") {
    t.Field("id", &HintData::id)
        .Field("target", &HintData::target)
        .Field("hintLog", &HintData::hintLog)
        .Field("rectTransForLog", &HintData::rectTransForLog);
}

GT_DEFINE_TYPE(HintModule, "HintModule") {
    t.Field("targetUI", &HintModule::targetUI)
        .Field("canvasHint", &HintModule::canvasHint)
        .Field("hintText", &HintModule::hintText)
        .Field("hints", &HintModule::hints);
}

void HintModule::Start() {
    SetStatusHint(false);
    // Entries with neither a target nor text are dropped. When two share an id, the later one
    // replaces the earlier.
    for (const HintData& h : hints)
        if (h.target || !h.hintLog.empty()) dictHints[h.id] = h;
    initDone = true;
}

void HintModule::ActiveHint(int id) {
    if (!initDone) return;
    if (auto it = dictHints.find(id); it != dictHints.end()) {
        const HintData& h = it->second;
        if (engine::RectTransform* ui = targetUI.Get(); ui && h.target) ui->SetAnchoredPosition(h.target->GetAnchoredPosition());
        if (engine::Text* label = hintText.Get()) {
            label->SetText(h.hintLog);
            if (auto* rt = label->GetGameObject().GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(h.rectTransForLog);
        }
        SetStatusHint(true);
    }
    // Set for an unknown id too, so RunHint moves on instead of waiting for a hint that does not
    // exist.
    finishHint = true;
}

void HintModule::DisableCurrentHint() {
    if (engine::GameObject* c = canvasHint.Get()) c->SetActive(false);
}

void HintModule::SetStatusHint(bool value) {
    if (engine::GameObject* c = canvasHint.Get(); c && c->ActiveSelf() != value) c->SetActive(value);
}

void HintModule::Test() { StartRoutine(RunHint()); }

engine::Routine HintModule::RunHint() {
    for (int id = 0; id < 3; ++id) {
        ActiveHint(id);
        // ActiveHint has already set the flag once Start has run, so ids 0, 1 and 2 follow one
        // another a frame apart.
        co_await engine::WaitUntil([this] { return finishHint; });
        finishHint = false;
        co_await engine::WaitForFrame();
    }
}
