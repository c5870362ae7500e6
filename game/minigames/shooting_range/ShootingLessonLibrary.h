#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "game/minigames/shooting_range/ShootingLessonData.h"

// The lessons of the range in display order. Lessons the range cannot run are dropped at load
// with the file and field, so every screen and the handler see playable lessons only.
class ShootingLessonLibrary : public engine::Asset {
    GT_TYPE(ShootingLessonLibrary, engine::Asset)
public:
    std::vector<std::shared_ptr<ShootingLessonData>> LessonLibrary;

    ShootingLessonData* GetLessonByDifficulty(::Difficulty difficulty) const;
    void OnLoaded() override;
    // Drops unusable lessons, logging each; returns how many are left.
    size_t RefuseBadLessons();
};
