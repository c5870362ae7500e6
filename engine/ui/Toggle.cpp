/*
 * Runs an on/off switch and the group that keeps its switches exclusive. Clicks and setters go
 * through Toggle::Set, which checks with the group before changing isOn_ and then has it turn the
 * others off. The group writes their isOn_ directly instead of calling Set, so the switch-off rule
 * does not block the handover and the calls do not loop back.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

GT_DEFINE_TYPE(Toggle, "Toggle") {
    Toggle::Describe(t);
}
GT_DEFINE_TYPE(ToggleGroup, "ToggleGroup") {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Field("graphic", &Toggle::graphic);
    t.Field("isOn", &Toggle::isOn_);
    t.Field("group", &Toggle::group_);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    if (group_) group_->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (group_) group_->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (group_) group_->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.Get() == group) return;
    if (group_) group_->UnregisterToggle(this);
    group_ = group;
    // An inactive toggle just stores the group and registers in OnEnable. One that joins while on
    // wins over those already on.
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The last one on stays on unless the group may be all off.
        if (!on && !g->allowSwitchOff && isOn_) {
            // isOn_ is still true here, so this toggle is in the list and must be skipped. A
            // refused change returns before any state or event is touched.
            bool otherOn = false;
            for (Toggle* t : g->ActiveToggles())
                if (t != this) otherOn = true;
            if (!otherOn) return;
        }
    }
    // Written before the group is told and listeners run, so they see the new value. The others'
    // off events come before this one's on event.
    isOn_ = on;
    if (g && on && g->IsActiveAndEnabled() && IsActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// Ignoring duplicates lets SetGroup and OnEnable both register the same toggle.
void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // Listeners called below may register or unregister toggles, so the loop walks a copy. Each
    // isOn_ is read afresh, which skips toggles a listener has already turned off.
    const auto list = toggles_;
    for (const Ref<Toggle>& r : list) {
        Toggle* t = r.Get();
        if (!t || t == on || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (r && r->isOn_) out.push_back(r.Get());
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto a = ActiveToggles();
    return a.empty() ? nullptr : a.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    // Raised for the loop because Set would otherwise refuse to turn off the last active toggle.
    allowSwitchOff = true;
    const auto list = toggles_;
    for (const Ref<Toggle>& r : list)
        if (r) r->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    // Dead references go first so that front() below is a live toggle.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
        Toggle* first = toggles_.front().Get();
        first->isOn_ = true;
        first->ShowGraphic();
        first->onValueChanged.Invoke(true);
    }
    auto active = ActiveToggles();
    if (active.size() > 1) {
        // The earliest registered active toggle stays: with A off and B and C on, B is kept and C
        // is turned off and notified.
        Toggle* keep = active.front();
        for (Toggle* t : active)
            if (t != keep) {
                t->isOn_ = false;
                t->ShowGraphic();
                t->onValueChanged.Invoke(false);
            }
    }
}

}  // namespace engine
