/*
 * Declares the card that ties one lesson to a toggle and a row of stars, and keeps what
 * InitLessonItem sets for later toggle callbacks.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}
class ShootingLessonData;
class ShootingLessonUI;

// A lesson card: its stars and the toggle that chooses it.
class LessonItem : public engine::Component {
    GT_TYPE(LessonItem, engine::Component)
public:
    engine::Color SelectedColor = engine::Color(240 / 255.0f, 170 / 255.0f, 42 / 255.0f, 1);
    engine::Ref<engine::Toggle> toggle;
    // Indexed by the lesson's difficulty, so the order of the templates matters.
    std::vector<engine::TemplateRef> stars;
    // When empty, the stars are spawned under the card itself.
    engine::Ref<engine::Transform> spawnParent;
    std::shared_ptr<ShootingLessonData> lessonData;
    engine::Ref<ShootingLessonUI> handler;
    // ChangeStarColor does nothing while this is empty.
    engine::Ref<engine::GameObject> spawnedStar;

    engine::Toggle* Toggle() const { return toggle.Get(); }
    ShootingLessonData* LessonData() const { return lessonData.get(); }
    void InitLessonItem(std::shared_ptr<ShootingLessonData> lesson, ShootingLessonUI* owner, bool isAutoSelected);
    void ChangeStarColor(const engine::Color& color);
    void OnSelected();

private:
    void Changed(bool isOn);
};
