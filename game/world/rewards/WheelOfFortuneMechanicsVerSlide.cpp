/*
 * Slides a strip horizontally from a to b, slowing near the end. Start hooks Spin to the button,
 * Spin rewinds the value and clock, and Update moves the strip until the value equals b. Spinning
 * again midway restarts from a.
 */
#include "game/world/rewards/WheelOfFortuneMechanicsVerSlide.h"

#include <algorithm>

#include "engine/core/Time.h"

GT_DEFINE_TYPE(WheelOfFortuneMechanicsVerSlide, "WheelOfFortuneMechanicsVerSlide") {
    using W = WheelOfFortuneMechanicsVerSlide;
    t.Field("normalSpinBtn", &W::normalSpinBtn)
        .Field("spinByWatchADS", &W::spinByWatchADS)
        .Field("groupSlots", &W::groupSlots)
        .Field("timeToReachB", &W::timeToReachB)
        .Field("decelerationRate", &W::decelerationRate)
        .Field("slowFactor", &W::slowFactor)
        .Field("a", &W::a)
        .Field("b", &W::b);
}

void WheelOfFortuneMechanicsVerSlide::Start() {
    isSpinning = false;
    currentTime = 0;
    currentValue = a;
    if (engine::Button* btn = normalSpinBtn.Get()) btn->onClick.AddListener(this, [this] { Spin(); });
}

void WheelOfFortuneMechanicsVerSlide::Spin() {
    isSpinning = true;
    currentTime = 0;
    currentValue = a;
}

void WheelOfFortuneMechanicsVerSlide::Update() {
    if (!isSpinning) return;
    if (currentValue > b) {
        // Each frame covers the fraction t of the distance still left: at -600 with b = -900 and t
        // = 0.5, the value becomes -750. The clock slows as t nears 1.
        const float t = currentTime / timeToReachB;
        currentValue += (b - currentValue) * std::clamp(t, 0.0f, 1.0f);
        currentTime += engine::Time::DeltaTime() * decelerationRate * (1 - t);
    } else {
        // Lands exactly on b, which the equality test below needs to end the spin.
        currentValue = b;
    }
    if (engine::RectTransform* strip = groupSlots.Get()) {
        glm::vec3 p = strip->GetTransform().GetLocalPosition();
        p.x = currentValue;
        strip->GetTransform().SetLocalPosition(p);
    }
    if (currentValue == b) isSpinning = false;
}
