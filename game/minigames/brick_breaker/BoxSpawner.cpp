/*
 * Lays out one pooled box per column, keeps the list of those still standing, and shows the shots
 * and points. A box's OnDeath leads to RemoveBox, which shortens the list, while number keeps the
 * size at spawning, so PointNumber can score the difference. The controller calls Init at setup
 * and Reload on a restart; GamePlay asks for PointNumber, and for MoveBoxDown if the game goes on,
 * at the end of a volley.
 */
#include "game/minigames/brick_breaker/BoxSpawner.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/minigames/brick_breaker/PoolManager.h"

GT_DEFINE_TYPE(BrickBracker::BoxSpawner, "BrickBreakerBoxSpawner") {
    t.Field("boxTemplate", &BrickBracker::BoxSpawner::boxTemplate);
    t.Field("pointNumber", &BrickBracker::BoxSpawner::pointNumber);
    t.Field("starY", &BrickBracker::BoxSpawner::starY);
    t.Field("endY", &BrickBracker::BoxSpawner::endY);
    t.Field("maxX", &BrickBracker::BoxSpawner::maxX);
    t.Field("shoot", &BrickBracker::BoxSpawner::shoot);
}

namespace BrickBracker {

void BoxSpawner::ShowShoot() {
    if (engine::Text* t = shoot.Get()) t->SetText("Shot: x" + std::to_string(index));
}

void BoxSpawner::ShowPoint() {
    if (engine::Text* t = pointNumber.Get()) t->SetText("Point: " + std::to_string(pnb));
}

void BoxSpawner::Init() {
    ShowShoot();
    ShowPoint();
    SpawnerBox();
}

void BoxSpawner::SpawnerBox() {
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return;
    // Columns run from 2 to maxX - 1, so the default of 9 asks for seven boxes, at x = 2 to 8.
    for (int x = 2; x < maxX; ++x) {
        const int y = engine::Random::Range(starY, endY);
        engine::GameObject* go = pools->Take(pools->poolbox);
        Box* box = go ? go->GetComponent<Box>() : nullptr;
        if (!box) continue;
        go->GetTransform().SetPosition(glm::vec3(static_cast<float>(x), static_cast<float>(y), 0));
        box->Init();
        box->OnDeath.Add(this, &BoxSpawner::RemoveBox);
        boxes.emplace_back(box);
    }
    number = static_cast<int>(boxes.size());
}

void BoxSpawner::Reload() {
    for (const auto& b : boxes)
        if (Box* box = b.Get()) {
            // Dropped first, so a recycled box does not report twice after SpawnerBox adds the
            // listener again.
            box->OnDeath.Clear();
            box->GetGameObject().SetActive(false);
        }
    boxes.clear();
    SpawnerBox();
    index = kShots;
    pnb = 0;
    ShowShoot();
    ShowPoint();
}

void BoxSpawner::GainShot() {
    --index;
    ShowShoot();
    ShowPoint();
}

int BoxSpawner::LiveBoxes() const {
    int live = 0;
    for (const auto& b : boxes)
        if (b && b->GetGameObject().ActiveInHierarchy()) ++live;
    return live;
}

void BoxSpawner::PointNumber() {
    // With 7 boxes spawned and 4 still live this gives (7 - 4) * 10 = 30; it is worked out afresh,
    // not added up.
    pnb = (number - LiveBoxes()) * kPointsPerBox;
    ShowPoint();
}

void BoxSpawner::MoveBoxDown() {
    for (const auto& b : boxes)
        if (Box* box = b.Get())
            box->GetTransform().SetPosition(box->GetTransform().GetPosition() - glm::vec3(0, 1, 0));
}

void BoxSpawner::RemoveBox(Box* box) {
    // Also sweeps out references whose box is gone.
    std::erase_if(boxes, [box](const engine::Ref<Box>& b) { return !b || b.Get() == box; });
}

bool BoxSpawner::DoesAnyBoxExit() const {
    return LiveBoxes() > 0;
}

}  // namespace BrickBracker
