/*
 * Runs a two-page workout picker. Init builds the rows once and wires the buttons;
 * LoadWorkoutDetail fills the rows from data, a row press opens the description page, and Take
 * starts the workout chosen there. The field tabIndex says which page is up, and the handlers rely
 * on it to tell a valid press from a stray one.
 */
#include "game/minigames/gym/UIWorkoutCanvas.h"

#include <algorithm>

#include "engine/cinema/BlendDefinition.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/CameraManager.h"
#include "game/minigames/host/IMinigameManager.h"
#include "game/ui/UIGamePlayManager.h"

GT_DEFINE_TYPE(UIWorkoutCanvas, "UIWorkoutCanvas") {
    t.Field("jobSelectionMainPage", &UIWorkoutCanvas::jobSelectionMainPage);
    t.Field("jobSlotTemplate", &UIWorkoutCanvas::jobSlotTemplate);
    t.Field("numberPerPage", &UIWorkoutCanvas::numberPerPage);
    t.Field("jobParentList", &UIWorkoutCanvas::jobParentList);
    t.Field("jobDescriptionPage", &UIWorkoutCanvas::jobDescriptionPage);
    t.Field("jobTitle", &UIWorkoutCanvas::jobTitle);
    t.Field("jobImage", &UIWorkoutCanvas::jobImage);
    t.Field("takeJobButton", &UIWorkoutCanvas::takeJobButton);
    t.Field("jobDescription", &UIWorkoutCanvas::jobDescription);
    t.Field("BackBtn", &UIWorkoutCanvas::BackBtn);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(shown);
}
}  // namespace

void UIWorkoutCanvas::Init() {
    // A second run would add more rows and a second set of listeners. The flag is raised before
    // the template check, so a canvas without a template is not tried again.
    if (initialized_) return;
    initialized_ = true;
    slotList.clear();
    UIJobSlot* first = jobSlotTemplate.Get();
    GT_CFAIL_IF(!first, "field jobSlotTemplate: not set; the list has no rows");
    slotList.emplace_back(first);
    // The template itself serves as the first row, so counting starts at 1: six rows per page need
    // five copies.
    for (int i = 1; i < numberPerPage; ++i) {
        engine::GameObject* copy = engine::Instantiate(first->GetGameObject(), jobParentList.Get());
        if (UIJobSlot* slot = copy ? copy->GetComponent<UIJobSlot>() : nullptr) slotList.emplace_back(slot);
    }
    for (const auto& ref : slotList)
        if (UIJobSlot* slot = ref.Get()) slot->OnMissionSelectEvt.Add(this, &UIWorkoutCanvas::OnSelectWorkout);
    if (engine::Button* take = takeJobButton.Get()) take->onClick.AddListener(this, [this] { Take(); });
    if (engine::Button* back = BackBtn.Get()) back->onClick.AddListener(this, [this] { Back(); });
}

void UIWorkoutCanvas::Open() {
    GetGameObject().SetActive(true);
    SetShown(jobDescriptionPage, false);
    SetShown(jobSelectionMainPage, true);
    UIElement::Open();
}

void UIWorkoutCanvas::Close() {
    GetGameObject().SetActive(false);
    tabIndex = 0;
    UIElement::Close();
}

// All rows are blanked first, so those beyond the data keep nothing from an earlier list. With
// eight workouts and six rows the first six are shown. Init must have built the rows by then.
void UIWorkoutCanvas::LoadWorkoutDetail() {
    for (const auto& ref : slotList)
        if (UIJobSlot* slot = ref.Get()) slot->SetInfo("", false, "");
    const size_t n = std::min(slotList.size(), data.size());
    for (size_t i = 0; i < n; ++i)
        if (UIJobSlot* slot = slotList[i].Get()) slot->SetInfo(data[i].WorkoutName, data[i].IsAvailable, data[i].WorkoutId);
}

void UIWorkoutCanvas::LoadWorkoutDescription(const WorkoutDetail& detail) {
    if (engine::Text* title = jobTitle.Get()) title->SetText(detail.WorkoutName);
    if (engine::Text* text = jobDescription.Get()) text->SetText(detail.WorkoutDescription);
    if (engine::Image* image = jobImage.Get()) image->sprite = detail.icon;
}

void UIWorkoutCanvas::OnSelectWorkout(const std::string& id) {
    // A row press that arrives while the description page is up is ignored.
    if (tabIndex != 0) return;
    SetShown(jobDescriptionPage, true);
    SetShown(jobSelectionMainPage, false);
    // An id that no entry has leaves this default in place, so the page shows empty texts and no
    // picture. Where ids repeat, the first entry wins.
    WorkoutDetail found;
    for (const WorkoutDetail& d : data)
        if (d.WorkoutId == id) {
            found = d;
            break;
        }
    LoadWorkoutDescription(found);
    currentWorkoutId = id;
    tabIndex = 1;
}

void UIWorkoutCanvas::Take() {
    GetGameObject().SetActive(false);
    tabIndex = 0;
    engine::Ref<UIWorkoutCanvas> self(this);
    // The id is copied because launch may run after the fade, when the member could have changed
    // or the canvas be gone. In that case OnEnterWorkout is skipped, but the workout still starts.
    const std::string id = currentWorkoutId;
    auto launch = [self, id] {
        if (self) self->OnEnterWorkout.Raise();
        // A cut of zero length makes the camera jump to the workout's view without a blend, and it
        // is set before the game is created.
        if (CameraManager* cameras = CameraManager::Instance())
            cameras->SetBlendMode(engine::BlendDefinition(engine::BlendStyle::Cut, 0));
        if (IMinigameManager* host = IMinigameManager::Instance()) host->CreateMiniGame(id, nullptr);
    };
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) {
        hud->Fade(launch);
    } else {
        GT_CLOG_WARNING("no gameplay HUD; the workout starts without a fade");
        launch();
    }
}

// Goes up one level at a time: from the description to the list, and from the list out of the
// canvas.
void UIWorkoutCanvas::Back() {
    if (tabIndex == 1) {
        SetShown(jobDescriptionPage, false);
        SetShown(jobSelectionMainPage, true);
        tabIndex = 0;
        // The row pressed to get here turned itself off; the list is live again.
        for (const auto& ref : slotList)
            if (UIJobSlot* slot = ref.Get()) slot->ResetButton();
        return;
    }
    Close();
}
