// The mission and task list screens, their row pools, the HUD buttons that open them and the
// zone offer dialog.
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/missions/story/DataMissionUIController.h"
#include "game/missions/story/DataTaskUIController.h"
#include "game/missions/story/Mission.h"
#include "game/missions/story/MissionManagerController.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/ui/CreatePoolingMissionController.h"
#include "game/missions/ui/CreatePoolingTasksController.h"
#include "game/missions/ui/MissionUI.h"
#include "game/missions/ui/MissionUIController.h"
#include "game/missions/ui/OpenUIMission.h"
#include "game/missions/ui/StoryMissionOfferUI.h"
#include "game/missions/ui/TaskUI.h"
#include "game/missions/ui/TasksUIController.h"

GT_DEFINE_TYPE(PoolElementMission, "PoolElementMission") {
    t.Field("obj", &PoolElementMission::obj).Field("Parent", &PoolElementMission::Parent);
}
GT_DEFINE_TYPE(CreatePoolingMissionController, "CreatePoolingMissionController") {
    t.Field("ItemUI", &CreatePoolingMissionController::ItemUI);
}
GT_DEFINE_TYPE(CreatePoolingTasksController, "CreatePoolingTasksController") {
    t.Field("ItemUI", &CreatePoolingTasksController::ItemUI);
}
GT_DEFINE_TYPE(MissionUIController, "MissionUIController") {
    t.Field("refrestBtn", &MissionUIController::refrestBtn)
        .Field("activeMissionBtn", &MissionUIController::activeMissionBtn)
        .Field("closeMissionBtn", &MissionUIController::closeMissionBtn)
        .Field("missionCurrentActived", &MissionUIController::missionCurrentActived)
        .Field("listAvaliableMissions", &MissionUIController::listAvaliableMissions)
        .Field("missionRowTemplate", &MissionUIController::missionRowTemplate)
        .Field("idMission", &MissionUIController::idMission)
        .Field("nameMission", &MissionUIController::nameMission)
        .Field("descriptionMission", &MissionUIController::descriptionMission)
        .Field("dataMissionUIController", &MissionUIController::dataMissionUIController);
}
GT_DEFINE_TYPE(MissionUI, "MissionUI") {
    t.Field("missionBtn", &MissionUI::missionBtn).Field("missionName", &MissionUI::missionName);
}
GT_DEFINE_TYPE(TasksUIController, "TasksUIController") {
    t.Field("listTasks", &TasksUIController::listTasks)
        .Field("taskRowTemplate", &TasksUIController::taskRowTemplate)
        .Field("timeToDelayRefrestTaskUI", &TasksUIController::timeToDelayRefrestTaskUI)
        .Field("nameMission", &TasksUIController::nameMission)
        .Field("dataTaskUIController", &TasksUIController::dataTaskUIController);
}
GT_DEFINE_TYPE(TaskUI, "TaskUI") {
    t.Field("title", &TaskUI::title).Field("content", &TaskUI::content);
}
GT_DEFINE_TYPE(OpenUIMission, "OpenUIMission") {
    t.Field("missionUI", &OpenUIMission::missionUI)
        .Field("taskUI", &OpenUIMission::taskUI)
        .Field("buttonOpenMission", &OpenUIMission::buttonOpenMission)
        .Field("buttonOpenTask", &OpenUIMission::buttonOpenTask);
}
GT_DEFINE_TYPE(StoryMissionOfferUI, "StoryMissionOfferUI") {
    t.Field("panel", &StoryMissionOfferUI::panel)
        .Field("nameText", &StoryMissionOfferUI::nameText)
        .Field("descriptionText", &StoryMissionOfferUI::descriptionText)
        .Field("acceptBtn", &StoryMissionOfferUI::acceptBtn)
        .Field("exitBtn", &StoryMissionOfferUI::exitBtn);
}

namespace {

// Copies start inactive because the pool takes an inactive row to be a free one. Returns null when
// there is no template or the copy fails, and callers test for that.
engine::GameObject* Copy(engine::GameObject* templateRow, engine::Transform* parent) {
    if (!templateRow) return nullptr;
    engine::GameObject* row = engine::Instantiate(*templateRow, parent);
    if (row) row->SetActive(false);
    return row;
}

// Under the list, at the origin, unscaled and unrotated.
void PlaceRow(engine::GameObject& row, engine::GameObject& list) {
    row.GetTransform().SetParent(&list.GetTransform(), false);
    row.GetTransform().SetLocalPosition({0, 0, 0});
    row.GetTransform().SetLocalScale({1, 1, 1});
    row.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Activated last, once the row is filled and placed. This is also what marks it as taken in
    // the pool.
    row.SetActive(true);
}

// Hides the children from index from onwards: with 4 children and from = 1, child 0 stays and 1 to
// 3 are hidden. Hiding a pooled row also frees it for reuse, since no separate list of used rows
// is kept.
void HideChildren(engine::GameObject* list, size_t from) {
    if (!list) return;
    engine::Transform& t = list->GetTransform();
    for (size_t i = from; i < t.ChildCount(); ++i) t.GetChild(i)->GetGameObject().SetActive(false);
}

}  // namespace

// Adds ready-made free rows ahead of use. These are copies of templateRow, whereas GetPooledObject
// copies obj when it has to grow the pool, so the two should be set to matching rows. An amount of
// 0 or less adds nothing.
void PoolElementMission::CreatePooling(engine::GameObject* templateRow, int amount) {
    for (int i = 0; i < amount; ++i)
        if (engine::GameObject* row = Copy(templateRow, Parent.Get())) ListObjects.push_back(row);
}

// Hands out a free row, still inactive. The caller must activate it before asking again, or the
// next call can return the same row.
engine::GameObject* PoolElementMission::GetPooledObject() {
    // Empty references go first because the loops below dereference each entry without a test.
    std::erase_if(ListObjects, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    // A hidden row still sits under the list it was last shown in, so free rows are moved back
    // under Parent before one is picked.
    for (const auto& r : ListObjects)
        if (!r->ActiveSelf() && Parent) r->GetTransform().SetParent(Parent.Get(), false);
    for (const auto& r : ListObjects)
        if (!r->ActiveSelf()) return r.Get();
    // With no free row left the pool grows by one, without an upper limit. A failed copy is not
    // stored, and the null result makes the list loops stop.
    engine::GameObject* row = Copy(obj.Get(), Parent.Get());
    if (row) ListObjects.push_back(row);
    return row;
}

CreatePoolingMissionController* CreatePoolingMissionController::Instance() {
    return engine::SceneSingleton<CreatePoolingMissionController>::Instance();
}
CreatePoolingTasksController* CreatePoolingTasksController::Instance() {
    return engine::SceneSingleton<CreatePoolingTasksController>::Instance();
}

// The rows are made in Awake so that they are ready for the first Refrest, which runs from Start.
void MissionUIController::Awake() {
    if (CreatePoolingMissionController* pool = CreatePoolingMissionController::Instance())
        pool->ItemUI.CreatePooling(missionRowTemplate.Get(), kPreMadeRows);
}

void MissionUIController::Start() {
    // Raised ahead of the Refrest at the end of Start, so the data's set-up handlers run before
    // its load handlers.
    if (DataMissionUIController* data = dataMissionUIController.Get()) data->OnSetUpDataMission.Raise();
    if (engine::Button* b = refrestBtn.Get()) b->onClick.AddListener(this, [this] { Refrest(); });
    if (engine::Button* b = activeMissionBtn.Get())
        b->onClick.AddListener(this, [this] { ActiveChosenMission(); });
    if (engine::Button* b = closeMissionBtn.Get())
        b->onClick.AddListener(this, [this] { GetGameObject().SetActive(false); });
    Refrest();
}

void MissionUIController::OnEnable() {
    // The first enable comes before Start has raised the set-up event, so it is left to Start.
    // Each later opening reloads the list here.
    if (HasStarted()) Refrest();
}

// Rebuilds the whole list rather than updating it: the rows are hidden, which returns them to the
// pool, then taken again one per mission. If the data or the pool is missing, the old rows are
// already hidden and the list stays empty.
void MissionUIController::Refrest() {
    DataMissionUIController* data = dataMissionUIController.Get();
    // Raised before AvaliableMissions is read below, so that handlers can refill it first.
    if (data) data->OnLoadDataMission.Raise();
    engine::GameObject* list = listAvaliableMissions.Get();
    HideChildren(list, 0);
    CreatePoolingMissionController* pool = CreatePoolingMissionController::Instance();
    if (!data || !list || !pool) return;
    for (const auto& mission : data->AvaliableMissions) {
        if (!mission) continue;
        engine::GameObject* row = pool->ItemUI.GetPooledObject();
        if (!row) break;
        // Filled before PlaceRow activates the row, so MissionUI::Start finds its controller set
        // and need not search the world.
        if (MissionUI* ui = row->GetComponent<MissionUI>()) {
            ui->SetMission(mission->MissionId, mission->MissionName, mission->Description);
            ui->missionUIController = this;
        }
        PlaceRow(*row, *list);
    }
}

void MissionUIController::LoadInforMission(const std::string& id, const std::string& name,
                                           const std::string& des) {
    // The data controller has to learn the choice here, because ActiveChosenMission later raises
    // its event without an id.
    if (DataMissionUIController* data = dataMissionUIController.Get()) data->OnSetIdChoose.Raise(id);
    if (engine::Text* t = idMission.Get()) t->SetText(id);
    if (engine::Text* t = nameMission.Get()) t->SetText(name);
    if (engine::Text* t = descriptionMission.Get()) t->SetText(des);
}

// Starts the chosen mission in three steps whose order matters. The data controller's handlers go
// first, then this screen's own event, which the task list link listens to, and last the label.
// The label shows the mission the service reports as current, not the row that was tapped, and is
// emptied when there is none.
void MissionUIController::ActiveChosenMission() {
    if (DataMissionUIController* data = dataMissionUIController.Get()) data->OnActiveMission.Raise();
    OnActiveMission.Raise();
    MissionSystem* service = StoryService::Find();
    const Mission* current = service ? service->GetCurrentMission() : nullptr;
    if (engine::Text* t = missionCurrentActived.Get()) t->SetText(current ? current->Name : std::string());
}

void MissionUI::OnEnable() {
    if (engine::Button* b = missionBtn.Get()) {
        // Pooled rows are enabled again and again. Without this removal a row shown three times
        // would run Click three times per tap.
        b->onClick.RemoveListener(clickToken_);
        clickToken_ = b->onClick.AddListener(this, [this] { Click(); });
    }
}

void MissionUI::Start() {
    // Only for rows that did not get their controller from Refrest.
    if (!missionUIController)
        if (engine::World* w = engine::World::Current())
            missionUIController = w->FindObjectOfType<MissionUIController>();
}

// Keeps all three values because Click passes them on later; the row itself shows just the name.
void MissionUI::SetMission(const std::string& idSet, const std::string& nameSet, const std::string& desSet) {
    id = idSet;
    nam = nameSet;
    des = desSet;
    if (engine::Text* t = missionName.Get()) t->SetText(nameSet);
}

void MissionUI::Click() {
    if (MissionUIController* c = missionUIController.Get()) c->LoadInforMission(id, nam, des);
}

void TasksUIController::Awake() {
    if (CreatePoolingTasksController* pool = CreatePoolingTasksController::Instance())
        pool->ItemUI.CreatePooling(taskRowTemplate.Get(), kPreMadeRows);
    // Drops handlers added to OnRefrest before this Awake, so other listeners have to subscribe
    // after it. Reload is then the first to run on a raise.
    OnRefrest.Clear();
    OnRefrest.Add(this, &TasksUIController::Reload);
}

// Runs on each OnRefrest and rebuilds the task rows in the same way as the mission list: hide,
// take from the pool, fill, place. Without a data controller the rows are left as they are.
void TasksUIController::Reload() {
    DataTaskUIController* data = dataTaskUIController.Get();
    if (data) {
        // Comes before the mission name and the tasks are read, so that handlers can load them
        // first.
        data->OnLoadDataTasks.Raise();
        if (engine::Text* t = nameMission.Get()) t->SetText(data->GetNameMission());
        engine::GameObject* list = listTasks.Get();
        CreatePoolingTasksController* pool = CreatePoolingTasksController::Instance();
        // The first kFixedChildren children are not pooled rows and stay as they are.
        HideChildren(list, kFixedChildren);
        if (list && pool)
            for (const MissionTask& task : data->listTaskOfCurrentMission) {
                engine::GameObject* row = pool->ItemUI.GetPooledObject();
                if (!row) break;
                if (TaskUI* ui = row->GetComponent<TaskUI>())
                    ui->SetText(task.ActivityID,
                                task.IsTaskComplete ? "Task completed" : "Task not completed");
                PlaceRow(*row, *list);
            }
    }
    // Looked up on first need and then kept. The rebuild comes after the rows are placed, so the
    // layout takes in their new number within this call.
    if (!rect && listTasks) rect = listTasks->GetComponent<engine::RectTransform>();
    if (engine::RectTransform* r = rect.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*r);
}

void TaskUI::SetText(const std::string& titleSet, const std::string& contentSet) {
    if (engine::Text* t = title.Get()) t->SetText(titleSet);
    if (engine::Text* t = content.Get()) t->SetText(contentSet);
}

void OpenUIMission::Awake() {
    for (const auto& b : buttonOpenMission)
        if (b) b->onClick.AddListener(this, [this] { OpenMissionList(); });
    for (const auto& b : buttonOpenTask)
        if (b) b->onClick.AddListener(this, [this] { ToggleTaskList(); });
}

// Only ever opens the list; MissionUIController's own close button hides it. The task list button,
// by contrast, both opens and closes.
void OpenUIMission::OpenMissionList() {
    if (engine::GameObject* go = missionUI.Get(); go && !go->ActiveSelf()) go->SetActive(true);
}

void OpenUIMission::ToggleTaskList() {
    if (engine::GameObject* go = taskUI.Get()) go->SetActive(!go->ActiveSelf());
}

void StoryMissionOfferUI::Start() {
    if (engine::Button* b = acceptBtn.Get()) b->onClick.AddListener(this, [this] { Accept(); });
    if (engine::Button* b = exitBtn.Get()) b->onClick.AddListener(this, [this] { Exit(); });
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

// The manager may start after us: subscribe once it exists.
void StoryMissionOfferUI::Update() {
    if (manager_) return;
    MissionManagerController* manager = MissionManagerController::Instance();
    if (!manager) return;
    // Storing the manager also records that the subscription is made, so the test at the top stops
    // a second one.
    manager_ = manager;
    manager->OnTryRegister.Add(this, [this](const std::string& n, const std::string& d) { Show(n, d); });
}

bool StoryMissionOfferUI::IsOpen() const {
    const engine::GameObject* p = panel.Get();
    return p && p->ActiveSelf();
}

// An offer that arrives while the dialog is open replaces the texts in place.
void StoryMissionOfferUI::Show(const std::string& name, const std::string& description) {
    if (engine::Text* t = nameText.Get()) t->SetText(name);
    if (engine::Text* t = descriptionText.Get()) t->SetText(description);
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
}

void StoryMissionOfferUI::Accept() {
    // Hidden before the manager is called: should AcceptMission raise a new offer at once, Show
    // reopens the panel and it stays open. In the reverse order that offer would be hidden.
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
    if (MissionManagerController* m = manager_.Get()) m->AcceptMission();
}

void StoryMissionOfferUI::Exit() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
    // Without a manager the dialog simply closes.
    if (MissionManagerController* m = manager_.Get()) m->ExitMission();
}
