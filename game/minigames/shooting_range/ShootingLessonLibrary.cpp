/*
 * Holds the range's lessons and filters them once loaded, keeping the order of those that pass.
 * Lookups by difficulty then search the filtered list.
 */
#include "game/minigames/shooting_range/ShootingLessonLibrary.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(ShootingLessonLibrary, "ShootingLessonLibrary") {
    t.Field("LessonLibrary", &ShootingLessonLibrary::LessonLibrary);
}

// The first match wins when two lessons share a difficulty. The library keeps ownership, so the
// pointer is good only while the lesson is still held.
ShootingLessonData* ShootingLessonLibrary::GetLessonByDifficulty(::Difficulty difficulty) const {
    for (const auto& lesson : LessonLibrary)
        if (lesson && lesson->difficulty == difficulty) return lesson.get();
    return nullptr;
}

void ShootingLessonLibrary::OnLoaded() {
    RefuseBadLessons();
}

size_t ShootingLessonLibrary::RefuseBadLessons() {
    std::vector<std::shared_ptr<ShootingLessonData>> usable;
    // The list is replaced only after the loop, so the logged index is the position in the loaded
    // data: if the middle one of three is bad, the log says lesson 1 and the method returns 2.
    for (size_t i = 0; i < LessonLibrary.size(); ++i) {
        const auto& lesson = LessonLibrary[i];
        const std::string problem = lesson ? lesson->Problem() : "missing";
        if (problem.empty()) {
            usable.push_back(lesson);
            continue;
        }
        GT_LOG_ERROR("ShootingLessonLibrary '" << Address() << "': lesson " << i << " '"
                                               << (lesson ? lesson->Address() : std::string()) << "' refused: "
                                               << problem);
    }
    LessonLibrary = std::move(usable);
    return LessonLibrary.size();
}
