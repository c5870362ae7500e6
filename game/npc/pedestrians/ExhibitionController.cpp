/*
 * Fills a shop window with copies of one template, taken from a small pool under a holder object.
 * TryInitialize waits for the pedestrian pool, then places, dresses and poses one copy per data
 * entry. After that, disabling hides the copies and enabling puts the same ones back, without
 * loading skins or controllers again.
 */
#include "game/npc/pedestrians/ExhibitionController.h"

#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/npc/pedestrians/ExhibitionData.h"
#include "game/npc/pedestrians/NPCGraphicLoader.h"
#include "game/npc/pedestrians/PedestrianPoolingManager.h"

GT_DEFINE_TYPE(ExhibitionController, "ExhibitionController") {
    t.Field("exhibitionTemplate", &ExhibitionController::exhibitionTemplate).Field("data", &ExhibitionController::data);
}

void ExhibitionController::Start() {
    TryInitialize();
}

void ExhibitionController::Update() {
    if (!isInitialized_) TryInitialize();
}

// Each new copy joins exhibitionPool_, so ResetController can hide it and GetAvailableObject can
// reuse it.
engine::GameObject* ExhibitionController::MakeCopy() {
    engine::GameObject* copy = engine::Instantiate(exhibitionTemplate, holder_.Get(), true);
    if (!copy) return nullptr;
    copy->GetTransform().SetLocalPosition(glm::vec3(0));
    copy->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    exhibitionPool_.emplace_back(copy);
    return copy;
}

bool ExhibitionController::TryInitialize() {
    // The skins are looked up through the pedestrian pool.
    if (!PedestrianPoolingManager::Instance()) return false;
    engine::GameObject* holder = GetGameObject().GetScene()->CreateObject("ExhibitionHolder");
    holder_ = &holder->GetTransform();
    // Prepared copies wait inactive, which is how GetAvailableObject recognises a free one. With
    // seven people, the five prepared copies are used first and two more are made on demand.
    for (int i = 0; i < kPreparedCopies; ++i)
        if (engine::GameObject* copy = MakeCopy()) copy->SetActive(false);
    if (data)
        for (const PedestrianExhibitionData& entry : data->People) {
            engine::GameObject* person = GetAvailableObject();
            if (!person) {
                GT_CLOG_ERROR("the display template '" << exhibitionTemplate.address << "' could not be created");
                // Every copy comes from the same template, so one failure ends the loop instead of
                // repeating the error per entry.
                break;
            }
            // Must happen before the next GetAvailableObject call: a copy that is still inactive
            // counts as free and would be handed out twice.
            person->SetActive(true);
            person->GetTransform().SetPositionAndRotation(entry.Position, entry.Rotation);
            if (NPCGraphicLoader* loader = person->GetComponentInChildren<NPCGraphicLoader>(true))
                loader->LoadGraphic(entry.GraphicIndex);
            if (engine::Animator* animator = person->GetComponentInChildren<engine::Animator>(true))
                animator->SetController(entry.TargetController);
            // Appended in data order without gaps, because LoadData pairs loadedList_[i] with
            // People[i].
            loadedList_.emplace_back(person);
        }
    else
        GT_CLOG_ERROR("no exhibition data: the window stays empty");
    // Set even without data, so Update stops retrying and the error is logged once.
    isInitialized_ = true;
    return true;
}

engine::GameObject* ExhibitionController::GetAvailableObject() {
    for (const auto& ref : exhibitionPool_)
        if (engine::GameObject* go = ref.Get(); go && !go->ActiveInHierarchy()) return go;
    return MakeCopy();
}

void ExhibitionController::OnEnable() {
    LoadData();
}

void ExhibitionController::OnDisable() {
    ResetController();
}

void ExhibitionController::LoadData() {
    // Before initialization there is nobody to show; TryInitialize places the people itself.
    if (!isInitialized_ || !data) return;
    // loadedList_ is shorter than People when a copy could not be made, so both lengths bound the
    // loop.
    for (size_t i = 0; i < data->People.size() && i < loadedList_.size(); ++i)
        if (engine::GameObject* person = loadedList_[i].Get()) {
            person->GetTransform().SetPositionAndRotation(data->People[i].Position, data->People[i].Rotation);
            person->SetActive(true);
        }
}

// Hides the whole pool, including copies taken through GetAvailableObject that are not in
// loadedList_.
void ExhibitionController::ResetController() {
    for (const auto& ref : exhibitionPool_)
        if (engine::GameObject* go = ref.Get()) go->SetActive(false);
}

void ExhibitionController::OnDestroy() {
    // The copies live under the holder and go with it.
    if (engine::Transform* holder = holder_.Get()) {
        engine::World::Destroy(&holder->GetGameObject());
        return;
    }
    for (const auto& ref : exhibitionPool_)
        if (engine::GameObject* go = ref.Get()) engine::World::Destroy(go);
}
