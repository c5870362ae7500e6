/*
 * Moves a selector over a ring of slots at a falling speed. Spin sets the full speed, and Update
 * then lowers it in steps and uses it to shorten the wait before each hop.
 */
#include "game/world/rewards/WheelOfFortuneMechanics.h"

#include "engine/core/Time.h"

GT_DEFINE_TYPE(WheelOfFortuneMechanics, "WheelOfFortuneMechanics") {
    using W = WheelOfFortuneMechanics;
    t.Field("normalSpinBtn", &W::normalSpinBtn)
        .Field("spinByWatchADS", &W::spinByWatchADS)
        .Field("selectTrans", &W::selectTrans)
        .Field("slotsTrans", &W::slotsTrans)
        .Field("percentOfLostValueEverySec", &W::percentOfLostValueEverySec)
        .Field("spinSpeed", &W::spinSpeed)
        .Field("timeWaitToNextSlot", &W::timeWaitToNextSlot);
}

void WheelOfFortuneMechanics::Start() {
    targetReward = {};
    isSpinning = false;
    currentTime = currentSpinSpeed = counterSec = 0;
    currentIndexSlot = 0;
    if (engine::Button* btn = normalSpinBtn.Get()) btn->onClick.AddListener(this, [this] { Spin(); });
}

void WheelOfFortuneMechanics::Spin() {
    isSpinning = true;
    currentSpinSpeed = spinSpeed;
}

void WheelOfFortuneMechanics::Update() {
    if (!isSpinning) return;
    if (currentSpinSpeed <= 0) {
        isSpinning = false;
        return;
    }
    const float dt = engine::Time::DeltaTime();
    // The speed drops in steps about a second apart, not every frame: at 20 percent, 10 becomes 8
    // and then 6.4.
    if (counterSec < 1) {
        counterSec += dt;
    } else {
        counterSec = 0;
        currentSpinSpeed -= currentSpinSpeed * percentOfLostValueEverySec / 100;
    }
    if (currentTime > 0) {
        // The wait runs down faster at higher speed: a wait of 1 takes about 0.1 seconds at speed
        // 10 and 0.125 at speed 8.
        currentTime -= dt * currentSpinSpeed;
        return;
    }
    currentTime = timeWaitToNextSlot;
    if (slotsTrans.empty()) return;
    // The index wraps from the last slot to the first. The empty check above keeps the remainder
    // from dividing by zero.
    currentIndexSlot = (currentIndexSlot + 1) % static_cast<int>(slotsTrans.size());
    engine::Transform* slot = slotsTrans[static_cast<size_t>(currentIndexSlot)].Get();
    if (engine::Transform* selector = selectTrans.Get(); selector && slot) selector->SetPosition(slot->GetPosition());
}
