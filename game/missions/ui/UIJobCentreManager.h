/*
 * Declares the board's scene references, its slot and row pools, and the small state that links a
 * chosen job to the event raised when it is taken. Callers run Init first, then SetJobDetailData
 * and LoadJobDetail to put jobs on the list.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/side/JobCentreDataLibrary.h"
#include "game/missions/ui/UIJobDescription.h"
#include "game/missions/ui/UIJobSlot.h"
#include "game/ui/UIElement.h"

// The job centre's board: a list page of job slots and a job's description page with Take job.
// Slots and rows are made once in Init and only refilled afterwards; there is no paging.
class UIJobCentreManager : public UIElement {
    GT_TYPE(UIJobCentreManager, UIElement)
public:
    engine::Ref<engine::GameObject> jobSelectionMainPage;
    engine::Ref<UIJobSlot> jobSlotTemplate;
    // Total slots including the template, which is used even if this is below 1.
    int numberPerPage = 6;
    engine::Ref<engine::Transform> jobParentList;
    engine::Ref<engine::GameObject> jobDescriptionPage;
    engine::Ref<engine::Text> jobTitle;
    engine::Ref<engine::Image> jobImage;
    engine::Ref<UIJobDescription> descriptionRowTemplate;
    engine::Ref<engine::Transform> descriptionParent;
    int maximumDescriptionSlot = 4;
    engine::Ref<engine::Button> takeJobButton;
    engine::Ref<engine::Button> BackBtn;

    std::vector<engine::Ref<UIJobSlot>> slotList;
    std::vector<engine::Ref<UIJobDescription>> descriptionList;
    // 0 while the list page is up, 1 while a job's description is up.
    int tabIndex = 0;
    std::vector<JobDetailData> data;
    // Set by OnSelectJob and passed on by TakeJob.
    std::string selectMissionId;
    engine::Event<const std::string&> OnRegisterMissionEvt;

    void Init() override;
    void Open() override;
    void Close() override;
    // Replaces the stored jobs without touching the slots; LoadJobDetail must follow for the list
    // to change.
    void SetJobDetailData(std::vector<JobDetailData> details) { data = std::move(details); }
    void LoadJobDetail();
    void LoadJobDescription(const JobDetailData& detail);
    JobDetailData GetJobData(const std::string& missionID) const;
    void OnSelectJob(const std::string& missionId);
    void Back();
    void TakeJob();

private:
    bool initialized_ = false;
};
