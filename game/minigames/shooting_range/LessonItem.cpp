/*
 * Fills a lesson card and turns its toggle into a lesson choice. InitLessonItem stores the lesson,
 * spawns its star row and wires the toggle. From then on a toggle change goes through Changed,
 * which tints the stars and, when on, passes the lesson to the owning ShootingLessonUI.
 */
#include "game/minigames/shooting_range/LessonItem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/minigames/shooting_range/ShootingLessonData.h"
#include "game/minigames/shooting_range/ShootingLessonUI.h"

GT_DEFINE_TYPE(LessonItem, "LessonItem") {
    t.Field("SelectedColor", &LessonItem::SelectedColor)
        .Field("toggle", &LessonItem::toggle)
        .Field("stars", &LessonItem::stars)
        .Field("spawnParent", &LessonItem::spawnParent);
}

void LessonItem::InitLessonItem(std::shared_ptr<ShootingLessonData> lesson, ShootingLessonUI* owner,
                                bool isAutoSelected) {
    lessonData = std::move(lesson);
    handler = owner;
    // Difficulty is the direct index into stars: difficulty 2 takes the third template. An index
    // past the end or an empty template leaves the card without stars.
    const size_t star = lessonData ? static_cast<size_t>(lessonData->difficulty) : 0;
    if (star < stars.size() && !stars[star].Empty())
        spawnedStar = engine::Instantiate(stars[star], spawnParent.Get() ? spawnParent.Get() : &GetTransform());
    engine::Toggle* t = toggle.Get();
    if (!t) return;
    if (engine::Transform* parent = GetTransform().GetParent())
        if (auto* group = parent->GetGameObject().GetComponent<engine::ToggleGroup>()) t->SetGroup(group);
    // Old listeners go first, so initialising a card twice does not report one choice twice. The
    // listener must be in place before SetIsOn for an automatic selection to reach it, and the
    // stars must already exist to be tinted.
    t->onValueChanged.RemoveAllListeners();
    engine::Ref<LessonItem> self(this);
    t->onValueChanged.AddListener([self](bool on) {
        if (self) self->Changed(on);
    });
    t->SetIsOn(isAutoSelected);
}

void LessonItem::Changed(bool isOn) {
    if (!isOn) {
        ChangeStarColor(engine::Color::White());
        return;
    }
    ChangeStarColor(SelectedColor);
    OnSelected();
}

void LessonItem::OnSelected() {
    if (ShootingLessonUI* owner = handler.Get()) owner->OnLessonToggleSelected(lessonData);
}

void LessonItem::ChangeStarColor(const engine::Color& color) {
    engine::GameObject* row = spawnedStar.Get();
    if (!row) return;
    for (size_t i = 0; i < row->GetTransform().ChildCount(); ++i)
        if (auto* image = row->GetTransform().GetChild(i)->GetGameObject().GetComponent<engine::Image>())
            image->SetColor(color);
}
