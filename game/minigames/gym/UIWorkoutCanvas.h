/*
 * Keeps the state of the workout picker between calls: the rows, the entries they show, the page
 * that is up and the workout chosen. Entries come in through SetData and reach the screen with
 * LoadWorkoutDetail.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/minigames/gym/WorkoutDataLibrary.h"
#include "game/missions/ui/UIJobSlot.h"
#include "game/ui/UIElement.h"

// The gym's workout list: a fixed number of rows, a description page per workout and Take,
// which fades the screen and launches the workout's mini-game through the host.
class UIWorkoutCanvas : public UIElement {
    GT_TYPE(UIWorkoutCanvas, UIElement)
public:
    engine::Ref<engine::GameObject> jobSelectionMainPage;
    engine::Ref<UIJobSlot> jobSlotTemplate;
    int numberPerPage = 6;
    engine::Ref<engine::Transform> jobParentList;
    // Filled by Init with the template first and its copies after it; row i shows data[i].
    std::vector<engine::Ref<UIJobSlot>> slotList;
    engine::Ref<engine::GameObject> jobDescriptionPage;
    engine::Ref<engine::Text> jobTitle;
    engine::Ref<engine::Image> jobImage;
    engine::Ref<engine::Button> takeJobButton;
    engine::Ref<engine::Text> jobDescription;
    engine::Ref<engine::Button> BackBtn;
    engine::Event<> OnEnterWorkout;
    // 0 while the list is up, 1 while a description is; Take and Back act on the page it names.
    int tabIndex = 0;
    std::vector<WorkoutDetail> data;
    std::string currentWorkoutId;

    void Init() override;
    void Open() override;
    void Close() override;
    // Replaces the entries but not what the rows display, so LoadWorkoutDetail has to follow.
    void SetData(std::vector<WorkoutDetail> details) { data = std::move(details); }
    void LoadWorkoutDetail();
    void LoadWorkoutDescription(const WorkoutDetail& detail);
    void OnSelectWorkout(const std::string& id);
    void Take();
    void Back();

private:
    bool initialized_ = false;
};
