#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/world/events/IObjectManager.h"

class ISuddenObject;
class SuddenEventManager;

struct ObjectTemplateName {
    GT_RECORD(ObjectTemplateName)
public:
    std::string ID;
    engine::TemplateRef Template;
};

// The pools of sudden-event objects and the count of each event's live ones: an event ends
// when its last object is gone, and all are cleared once the player has left every one behind.
class SuddenObjectManager : public engine::Component, public IObjectManager {
    GT_TYPE(SuddenObjectManager, engine::Component)
public:
    std::vector<ObjectTemplateName> Templates;
    float checkInterval = 5;
    float checkDistance = 20;
    float currentInterval = 0;

    engine::GameObject* GetInstance(const std::string& id) override;
    void SetObjectPerSession(ISuddenObject* target, const std::string& id) override;
    // The first entry with that ID, or null.
    const ObjectTemplateName* GetTemplateByName(const std::string& id) const;

    int LiveCount(const std::string& id) const;
    size_t TrackedObjects() const { return suddenObjectList_.size(); }
    const std::vector<engine::Ref<engine::GameObject>>* Pool(const std::string& id) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnObjectDestroyed(const engine::Ref<ISuddenObject>& object, const std::string& id);
    void CleanUp();
    engine::GameObject* MakeCopy(const ObjectTemplateName& entry);

    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> instanceGroup_;
    std::map<std::string, int> objectTrackerDict_;
    std::vector<engine::Ref<ISuddenObject>> suddenObjectList_;
    engine::Ref<SuddenEventManager> manager_;
};
