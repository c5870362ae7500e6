/*
 * Shows the subtitle lines of a SubData by a timeline's clock. Initialize has to complete before
 * Update does anything: its routine finds the CutSceneManager and its TimelinePlayer and binds the
 * skip button. PlayLog then attaches a log, and Update writes a line whenever the index for the
 * current time changes. PlayTimedLog is a separate path that ignores the timeline.
 */
#include "game/tutorials/cutscenes/SubUIController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/tutorials/cutscenes/CutSceneManager.h"

GT_DEFINE_TYPE(SubUIController, "SubUIController") {
    t.Field("Dialogue", &SubUIController::Dialogue)
        .Field("noticeCanNextDialogue", &SubUIController::noticeCanNextDialogue)
        .Field("noticeCanPreviousDialogue", &SubUIController::noticeCanPreviousDialogue)
        .Field("CanvasLog", &SubUIController::CanvasLog)
        .Field("buttonNextLog", &SubUIController::buttonNextLog)
        .Field("scaleCurve", &SubUIController::scaleCurve)
        .Field("duration", &SubUIController::duration)
        .Field("startScale", &SubUIController::startScale)
        .Field("endScale", &SubUIController::endScale);
}

void SubUIController::Start() {
    // Initialize has to complete after this, or its result is undone and Update stays idle.
    IsInitialized = false;
    DisableLog();
}

void SubUIController::Initialize() {
    StartRoutine(InitRoutine());
}

engine::Routine SubUIController::InitRoutine() {
    while (!cutSceneManager) {
        if (engine::World* w = engine::World::Current())
            cutSceneManager = engine::Ref<CutSceneManager>(w->FindObjectOfType<CutSceneManager>(true));
        if (!cutSceneManager) co_await engine::WaitForFrame();
    }
    while (!timelinePlayer) {
        if (cutSceneManager)
            timelinePlayer = engine::Ref<engine::TimelinePlayer>(
                cutSceneManager->GetGameObject().GetComponent<engine::TimelinePlayer>());
        if (!timelinePlayer) co_await engine::WaitForFrame();
    }
    // Update multiplies this scale by the pulse factor, so it is read before IsInitialized lets
    // Update change it.
    if (engine::GameObject* pulse = noticeCanPreviousDialogue.Get()) initialScale = pulse->GetTransform().GetLocalScale();
    elapsedTime = 0;
    if (engine::Button* b = buttonNextLog.Get(); b && !skipBound_) {
        engine::Ref<SubUIController> self(this);
        b->onClick.AddListener(this, [self] {
            if (self) self->SkipCutscene();
        });
        // Keeps a second Initialize from adding another listener to the button.
        skipBound_ = true;
    }
    IsInitialized = true;
}

void SubUIController::DisableLog() {
    isMoving = false;
    if (engine::Text* t = Dialogue.Get()) t->SetText("");
    SetActiveCanvasLog(false);
}

void SubUIController::SetActiveCanvasLog(bool value) {
    if (engine::GameObject* panel = CanvasLog.Get(); panel && panel->ActiveSelf() != value) panel->SetActive(value);
}

void SubUIController::PlayLog(std::shared_ptr<SubData> log) {
    currentSubData = std::move(log);
    // GetIndexLogByTime returns -1 or more, so -2 makes the first lookup count as a change, even
    // for the index shown last.
    lastIndex = -2;
    SetActiveCanvasLog(true);
}

void SubUIController::RunLog(const DataLog& line) {
    isMoving = true;
    engine::Text* t = Dialogue.Get();
    if (!t) return;
    // A line without a speaker or text shows nothing rather than a lone ": ".
    if (line.NameCharacter.empty() || line.Dialogue.empty())
        t->SetText("");
    else
        t->SetText(line.NameCharacter + ": " + line.Dialogue);
}

void SubUIController::SkipCutscene() {
    engine::TimelinePlayer* director = timelinePlayer.Get();
    if (!currentSubData || !director) return;
    // Jumps to the end of the line last shown, not of the timeline: during a line from 2 to 5 the
    // clock goes to 5.
    director->SetTime(timeTarget);
    director->Evaluate();
}

double SubUIController::GetCurrentTime() const {
    const engine::TimelinePlayer* director = timelinePlayer.Get();
    return director ? director->Time() : -2;
}

int SubUIController::GetIndexLogByTime(double time) const {
    if (!currentSubData) return -1;
    const auto& lines = currentSubData->listDataLog;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].timeStart <= time && time <= lines[i].timeEnd) return static_cast<int>(i);
    return -1;
}

std::string SubUIController::ShownLine() const {
    const engine::Text* t = Dialogue.Get();
    const engine::GameObject* panel = CanvasLog.Get();
    if (!t || (panel && !panel->ActiveInHierarchy())) return {};
    return t->GetText();
}

void SubUIController::Update() {
    if (!IsInitialized) return;
    if (engine::GameObject* notice = noticeCanNextDialogue.Get()) {
        const bool attached = currentSubData != nullptr;
        if (notice->ActiveSelf() != attached) notice->SetActive(attached);
    }
    if (!currentSubData) return;
    if (isMoving) {
        elapsedTime += engine::Time::DeltaTime();
        const float d = duration > 0 ? duration : 1.0f;
        // Runs 0 to 1 and back: with duration 2, elapsed 3 gives x 1.5 and p 0.5, on the way down.
        const float x = std::fmod(elapsedTime / d, 2.0f);
        const float p = x <= 1 ? x : 2 - x;
        const float s = startScale + (endScale - startScale) * std::clamp(scaleCurve.Evaluate(p), 0.0f, 1.0f);
        if (engine::GameObject* pulse = noticeCanPreviousDialogue.Get())
            pulse->GetTransform().SetLocalScale(initialScale * s);
    }
    const engine::TimelinePlayer* director = timelinePlayer.Get();
    // Hides the panel but keeps the log attached, unlike a time that no line covers.
    if (!director || director->Time() < 0) {
        DisableLog();
        return;
    }
    const int i = GetIndexLogByTime(director->Time());
    if (i == lastIndex) return;
    lastIndex = i;
    if (i == -1) {
        DisableLog();
        // The first time no line covers ends the log, even with lines still to come; PlayLog must
        // attach it again.
        currentSubData.reset();
        return;
    }
    const DataLog& line = currentSubData->listDataLog[static_cast<size_t>(i)];
    timeTarget = line.timeEnd;
    RunLog(line);
}

engine::RoutineHandle SubUIController::PlayTimedLog(std::shared_ptr<SubData> log) {
    return StartRoutine(TimedLogRoutine(std::move(log)));
}

// Each line stays for 2 seconds whatever its own times say. The log is held by value so its lines
// outlive the waits, and a null log just hides the panel.
engine::Routine SubUIController::TimedLogRoutine(std::shared_ptr<SubData> log) {
    SetActiveCanvasLog(true);
    if (log) {
        for (const DataLog& line : log->listDataLog) {
            RunLog(line);
            co_await engine::WaitForSeconds(2);
        }
    }
    DisableLog();
}
