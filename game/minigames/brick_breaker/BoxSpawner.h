/*
 * Declares the spawner that holds the round's counters: shots, points and the boxes in play.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/minigames/brick_breaker/Box.h"

namespace BrickBracker {

// The row of boxes, the shots left and the points.
class BoxSpawner : public engine::Component {
    GT_TYPE(BoxSpawner, engine::Component)
public:
    static constexpr int kShots = 4;
    static constexpr int kPointsPerBox = 10;

    engine::TemplateRef boxTemplate;
    engine::Ref<engine::Text> pointNumber;
    int starY = 2;
    int endY = 8;
    int maxX = 9;
    // Shots left, not a position: GainShot lowers it and Reload sets it back to kShots.
    int index = kShots;
    int pnb = 0;
    // Boxes placed by the last SpawnerBox; it stays put as boxes die, so the points can be
    // measured against it.
    int number = 0;
    engine::Ref<engine::Text> shoot;
    std::vector<engine::Ref<Box>> boxes;

    void Init();
    void Reload();
    void SpawnerBox();
    void GainShot();
    void PointNumber();
    void MoveBoxDown();
    void RemoveBox(Box* box);
    bool DoesAnyBoxExit() const;
    void ShowShoot();
    void ShowPoint();
    int LiveBoxes() const;
};

}  // namespace BrickBracker
