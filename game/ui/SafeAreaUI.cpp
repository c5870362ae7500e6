/*
 * Fits one rect to the global top inset, from Awake until OnDestroy, with one handler for the
 * first value and for later reports.
 */
#include "game/ui/SafeAreaUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/ui/SafeAreaPosition.h"

GT_DEFINE_TYPE(SafeAreaUI, "SafeAreaUI") {
    t.Field("rect", &SafeAreaUI::rect)
        .Field("safeAreaType", &SafeAreaUI::safeAreaType)
        .Field("minMaxValue", &SafeAreaUI::minMaxValue);
}

void SafeAreaUI::Awake() {
    if (!rect) rect = GetGameObject().GetComponent<engine::RectTransform>();
    SafeAreaPosition::OnTopHeightUpdated.Add(this, &SafeAreaUI::SafeAreaUI_OnTopHeightUpdated);
    // The event only brings later reports, so the inset already in force is applied here.
    SafeAreaUI_OnTopHeightUpdated(SafeAreaPosition::currentTopHeight);
}

void SafeAreaUI::OnDestroy() {
    // The event is static and outlives this component, so the handler must not stay in it.
    SafeAreaPosition::OnTopHeightUpdated.Remove(this, &SafeAreaUI::SafeAreaUI_OnTopHeightUpdated);
}

void SafeAreaUI::SafeAreaUI_OnTopHeightUpdated(float value) {
    engine::RectTransform* r = rect.Get();
    if (!r) return;
    if (safeAreaType == Type::Full_Scale) {
        // An inset of 70 gives a top offset of -70.
        r->SetOffsetMax({r->GetOffsetMax().x, -value});
        return;
    }
    // The lower limit is applied last and wins if the two cross. With limits 0 and 100, an inset
    // of 120 gives a height of 100.
    const float h = std::max(std::min(value, minMaxValue.y), minMaxValue.x);
    r->SetSizeDelta({r->sizeDelta.x, h});
}

void SafeAreaUI::TestSetArea70() {
    SafeAreaPosition::SetTopHeight(70);
}
void SafeAreaUI::TestSetArea0() {
    SafeAreaPosition::SetTopHeight(0);
}
void SafeAreaUI::TestSetArea120() {
    SafeAreaPosition::SetTopHeight(120);
}
