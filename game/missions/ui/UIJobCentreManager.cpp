/*
 * Runs a two-page job board over a fixed pool of slots and description rows. Init builds the pool
 * and wires the buttons, SetJobDetailData supplies the jobs, and LoadJobDetail copies them into
 * the slots. A slot click arrives in OnSelectJob, which fills the description page and remembers
 * the mission id that TakeJob later raises. tabIndex is 0 on the list page and 1 on the
 * description page, and it decides whether a selection is accepted and what Back does.
 */
#include "game/missions/ui/UIJobCentreManager.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

GT_DEFINE_TYPE(UIJobCentreManager, "UIJobCentreManager") {
    t.Field("jobSelectionMainPage", &UIJobCentreManager::jobSelectionMainPage);
    t.Field("jobSlotTemplate", &UIJobCentreManager::jobSlotTemplate);
    t.Field("numberPerPage", &UIJobCentreManager::numberPerPage);
    t.Field("jobParentList", &UIJobCentreManager::jobParentList);
    t.Field("jobDescriptionPage", &UIJobCentreManager::jobDescriptionPage);
    t.Field("jobTitle", &UIJobCentreManager::jobTitle);
    t.Field("jobImage", &UIJobCentreManager::jobImage);
    t.Field("descriptionRowTemplate", &UIJobCentreManager::descriptionRowTemplate);
    t.Field("descriptionParent", &UIJobCentreManager::descriptionParent);
    t.Field("maximumDescriptionSlot", &UIJobCentreManager::maximumDescriptionSlot);
    t.Field("takeJobButton", &UIJobCentreManager::takeJobButton);
    t.Field("BackBtn", &UIJobCentreManager::BackBtn);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(shown);
}
}  // namespace

// The templates themselves become the first slot and the first row, so the loops start at 1: with
// numberPerPage 6, five copies are made. The guard keeps a second call from adding more copies and
// listeners.
void UIJobCentreManager::Init() {
    if (initialized_) return;
    initialized_ = true;
    UIJobSlot* first = jobSlotTemplate.Get();
    GT_CFAIL_IF(!first, "field jobSlotTemplate: not set; the board has no slots");
    slotList.emplace_back(first);
    for (int i = 1; i < numberPerPage; ++i) {
        engine::GameObject* copy = engine::Instantiate(first->GetGameObject(), jobParentList.Get());
        if (UIJobSlot* slot = copy ? copy->GetComponent<UIJobSlot>() : nullptr) slotList.emplace_back(slot);
    }
    for (const auto& ref : slotList)
        if (UIJobSlot* slot = ref.Get()) slot->OnMissionSelectEvt.Add(this, &UIJobCentreManager::OnSelectJob);
    if (UIJobDescription* row = descriptionRowTemplate.Get()) {
        descriptionList.emplace_back(row);
        for (int i = 1; i < maximumDescriptionSlot; ++i) {
            engine::GameObject* copy = engine::Instantiate(row->GetGameObject(), descriptionParent.Get());
            if (UIJobDescription* r = copy ? copy->GetComponent<UIJobDescription>() : nullptr) descriptionList.emplace_back(r);
        }
    } else {
        GT_CLOG_WARNING("field descriptionRowTemplate: not set; job pages show no lines");
    }
    if (engine::Button* back = BackBtn.Get()) back->onClick.AddListener(this, [this] { Back(); });
    if (engine::Button* take = takeJobButton.Get()) take->onClick.AddListener(this, [this] { TakeJob(); });
}

void UIJobCentreManager::Open() {
    GetGameObject().SetActive(true);
    SetShown(jobDescriptionPage, false);
    SetShown(jobSelectionMainPage, true);
    UIElement::Open();
}

// Clearing tabIndex matters for the next opening, because OnSelectJob ignores clicks while it is
// not 0.
void UIJobCentreManager::Close() {
    GetGameObject().SetActive(false);
    tabIndex = 0;
    UIElement::Close();
}

// Blanks every slot before filling, so a shorter list leaves no old jobs behind. With 6 slots and
// 4 jobs, slots 4 and 5 stay empty and unavailable; with 8 jobs the last two are not shown.
void UIJobCentreManager::LoadJobDetail() {
    for (const auto& ref : slotList)
        if (UIJobSlot* slot = ref.Get()) slot->SetInfo("", false, "");
    const size_t n = std::min(slotList.size(), data.size());
    for (size_t i = 0; i < n; ++i)
        if (UIJobSlot* slot = slotList[i].Get()) slot->SetInfo(data[i].JobName, data[i].IsAvailable, data[i].MissionId);
}

// Rows are hidden first and shown again only when filled: 4 rows and 2 details leave two rows
// visible, while details beyond the row count are dropped. A job without an icon hides the image.
void UIJobCentreManager::LoadJobDescription(const JobDetailData& detail) {
    for (const auto& ref : descriptionList)
        if (UIJobDescription* row = ref.Get()) row->GetGameObject().SetActive(false);
    if (engine::Text* title = jobTitle.Get()) title->SetText(detail.JobName);
    if (engine::Image* image = jobImage.Get()) {
        image->sprite = detail.icon;
        image->GetGameObject().SetActive(detail.icon != nullptr);
    }
    const size_t n = std::min(descriptionList.size(), detail.JobDetails.size());
    for (size_t i = 0; i < n; ++i)
        if (UIJobDescription* row = descriptionList[i].Get()) {
            row->SetContent(detail.JobDetails[i].Description, detail.JobDetails[i].Explanation);
            row->GetGameObject().SetActive(true);
        }
}

// Returns a copy of the first match, or a default-constructed record when the id is unknown.
JobDetailData UIJobCentreManager::GetJobData(const std::string& missionID) const {
    for (const JobDetailData& d : data)
        if (d.MissionId == missionID) return d;
    return {};
}

void UIJobCentreManager::OnSelectJob(const std::string& missionId) {
    if (tabIndex != 0) return;
    SetShown(jobDescriptionPage, true);
    SetShown(jobSelectionMainPage, false);
    LoadJobDescription(GetJobData(missionId));
    selectMissionId = missionId;
    tabIndex = 1;
}

// Returning to the list switches the slot buttons back on, since a clicked slot turns its own
// button off. On the list page, Back closes the board.
void UIJobCentreManager::Back() {
    if (tabIndex == 1) {
        tabIndex = 0;
        SetShown(jobDescriptionPage, false);
        SetShown(jobSelectionMainPage, true);
        for (const auto& ref : slotList)
            if (UIJobSlot* slot = ref.Get()) slot->ResetButton();
        return;
    }
    Close();
}

// Close leaves selectMissionId untouched, so the id is still there to raise once the board is
// hidden.
void UIJobCentreManager::TakeJob() {
    Close();
    if (!OnRegisterMissionEvt.Empty()) OnRegisterMissionEvt.Raise(selectMissionId);
}
