/*
 * Counts a box's hits down from kHp and retires it at zero, telling OnDeath listeners before it is
 * switched off.
 */
#include "game/minigames/brick_breaker/Box.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/minigames/brick_breaker/AudioManager.h"

GT_DEFINE_TYPE(BrickBracker::Box, "BrickBreakerBox") {
    t.Field("textMesh", &BrickBracker::Box::textMesh);
}

namespace BrickBracker {

void Box::Init() {
    hp = kHp;
    ShowHp();
}

void Box::ShowHp() {
    if (engine::Text* t = textMesh.Get()) t->SetText(std::to_string(hp));
}

void Box::ReduceHp(int amount) {
    hp -= amount;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySfx("Collide");
    if (hp > 0) {
        ShowHp();
        return;
    }
    OnDeath.Raise(this);
    GetGameObject().SetActive(false);
    // Pooled boxes are used again, so old listeners must not stay on for the next round.
    OnDeath.Clear();
}

}  // namespace BrickBracker
