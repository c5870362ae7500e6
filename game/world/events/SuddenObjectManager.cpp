/*
 * Keeps pools of copies by template id and tracks the placed objects by event name. Start makes
 * one inactive copy for each pool; GetInstance hands out an idle copy or grows the pool, and
 * SetObjectPerSession subscribes to the object's end and counts it. When an event's count reaches
 * zero, the event is suspended through SuddenEventManager, whose OnEndEvent leads back here to
 * CleanUp. That round trip can happen inside OnObjectDestroyed or Update, so neither may rely on
 * the tracking containers afterwards.
 */
#include "game/world/events/SuddenObjectManager.h"

#include <algorithm>
#include <functional>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/framework/ISuddenObject.h"
#include "game/world/events/SuddenEventManager.h"

GT_DEFINE_TYPE(ObjectTemplateName, "ObjectTemplateName") {
    t.Field("ID", &ObjectTemplateName::ID).Field("Template", &ObjectTemplateName::Template);
}

GT_DEFINE_TYPE(SuddenObjectManager, "SuddenObjectManager") {
    t.Field("Templates", &SuddenObjectManager::Templates)
        .Field("checkInterval", &SuddenObjectManager::checkInterval)
        .Field("checkDistance", &SuddenObjectManager::checkDistance);
}

engine::GameObject* SuddenObjectManager::MakeCopy(const ObjectTemplateName& entry) {
    engine::GameObject* copy = engine::Instantiate(entry.Template, &GetTransform(), false);
    if (!copy) return nullptr;
    // Inactive means free: GetInstance chooses copies by that state.
    copy->SetActive(false);
    if (!copy->GetComponent<ISuddenObject>()) {
        GT_CLOG_ERROR("template '" << entry.Template.address << "' of pool '" << entry.ID
                                   << "' has no sudden-event object; pool skipped");
        engine::World::Destroy(copy);
        return nullptr;
    }
    return copy;
}

void SuddenObjectManager::Start() {
    for (const ObjectTemplateName& entry : Templates) {
        if (instanceGroup_.count(entry.ID)) {
            GT_CLOG_ERROR("pool id '" << entry.ID << "' repeated; the first one is kept");
            continue;
        }
        // The pool entry is made only with a usable copy, so GetInstance returns null for an id
        // whose template failed.
        if (engine::GameObject* copy = MakeCopy(entry)) instanceGroup_[entry.ID].emplace_back(copy);
    }
    manager_ = GetComponent<SuddenEventManager>();
    if (SuddenEventManager* m = manager_.Get()) m->OnEndEvent.Add(this, &SuddenObjectManager::CleanUp);
}

void SuddenObjectManager::OnDestroy() {
    // The manager and the tracked objects both hold callbacks into this component, so both are
    // unhooked before it goes.
    if (SuddenEventManager* m = manager_.Get()) m->OnEndEvent.RemoveAll(this);
    for (const auto& tracked : suddenObjectList_)
        if (ISuddenObject* o = tracked.Get()) o->OnDestroyedEvt().RemoveAll(this);
}

const ObjectTemplateName* SuddenObjectManager::GetTemplateByName(const std::string& id) const {
    for (const ObjectTemplateName& entry : Templates)
        if (entry.ID == id) return &entry;
    return nullptr;
}

const std::vector<engine::Ref<engine::GameObject>>* SuddenObjectManager::Pool(const std::string& id) const {
    auto it = instanceGroup_.find(id);
    return it == instanceGroup_.end() ? nullptr : &it->second;
}

// Copies that no longer exist are skipped. The caller must activate the returned copy before
// asking again, or it can get the same one twice.
engine::GameObject* SuddenObjectManager::GetInstance(const std::string& id) {
    auto it = instanceGroup_.find(id);
    if (it == instanceGroup_.end()) return nullptr;
    for (const auto& ref : it->second)
        if (engine::GameObject* go = ref.Get(); go && !go->ActiveInHierarchy()) return go;
    const ObjectTemplateName* entry = GetTemplateByName(id);
    engine::GameObject* copy = entry ? MakeCopy(*entry) : nullptr;
    if (copy) it->second.emplace_back(copy);
    return copy;
}

int SuddenObjectManager::LiveCount(const std::string& id) const {
    auto it = objectTrackerDict_.find(id);
    return it == objectTrackerDict_.end() ? 0 : it->second;
}

void SuddenObjectManager::SetObjectPerSession(ISuddenObject* target, const std::string& id) {
    if (!target) return;
    suddenObjectList_.emplace_back(target);
    target->Reset();
    // The callback keeps a Ref, not the raw pointer, so an object that is gone by then reads as
    // null.
    engine::Ref<ISuddenObject> ref(target);
    target->OnDestroyedEvt().Add(
        this, std::function<void(const std::string&)>(
                  [this, ref](const std::string& eventId) { OnObjectDestroyed(ref, eventId); }));
    // Three objects placed for one event make 3, and the third report brings it to 0 and ends the
    // event.
    ++objectTrackerDict_[id];
    GT_LOG_ERROR("added " << id);
}

void SuddenObjectManager::OnObjectDestroyed(const engine::Ref<ISuddenObject>& object, const std::string& id) {
    // A gone object leaves the list with its subscription, so no later check forces it again
    // and no second report lowers the count twice.
    ISuddenObject* gone = object.Get();
    // `object` refers to the Ref held inside the callback being removed here, so only `gone` is
    // used from this point on.
    if (gone) gone->OnDestroyedEvt().RemoveAll(this);
    std::erase_if(suddenObjectList_,
                  [&](const engine::Ref<ISuddenObject>& ref) { return !ref || ref.Get() == gone; });
    auto it = objectTrackerDict_.find(id);
    // CleanUp may have cleared the counts already; a late report then changes nothing.
    if (it == objectTrackerDict_.end()) return;
    if (--it->second > 0) return;
    // Erased before the event is suspended, because SuspendEvent leads to CleanUp, which clears
    // this map and would leave `it` invalid.
    objectTrackerDict_.erase(it);
    if (SuddenEventManager* m = manager_.Get()) m->SuspendEvent(id);
}

void SuddenObjectManager::Update() {
    // The interval starts at 0, so the first check comes on the first frame and later ones about
    // every checkInterval seconds.
    if (currentInterval > 0) currentInterval -= engine::Time::DeltaTime();
    if (currentInterval > 0) return;
    // Objects that are gone count as away, and a single one still in sight keeps them all. The
    // result is also true for an empty list, hence the extra test below.
    const bool allAway =
        std::all_of(suddenObjectList_.begin(), suddenObjectList_.end(), [&](const auto& ref) {
            const ISuddenObject* o = ref.Get();
            return !o || o->IsOutOfSight(checkDistance);
        });
    if (allAway && !suddenObjectList_.empty()) {
        // Forcing one may end the event and clear the list: work on a copy.
        const auto objects = suddenObjectList_;
        for (const auto& ref : objects)
            if (ISuddenObject* o = ref.Get()) o->ForceDestroy();
    }
    currentInterval = checkInterval;
}

void SuddenObjectManager::CleanUp() {
    // Subscriptions go first, so nothing an object reports while it is switched off reaches
    // OnObjectDestroyed.
    for (const auto& ref : suddenObjectList_)
        if (ISuddenObject* o = ref.Get()) o->OnDestroyedEvt().RemoveAll(this);
    suddenObjectList_.clear();
    // Counts left by objects still alive would carry over into the event's next run.
    objectTrackerDict_.clear();
    // Switches off the copies in every pool, whichever event ended; they stay pooled for the next
    // run.
    for (auto& [id, pool] : instanceGroup_)
        for (const auto& ref : pool)
            if (engine::GameObject* go = ref.Get()) go->SetActive(false);
}
