#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/characters/FXVisual.h"
#include "game/framework/FXVisualData.h"
#include "game/framework/util/InstanceGroup.h"

// Pools effects by id: one group per id, grown by one whenever every instance is busy (active).
class FXVisualManager : public engine::Component {
    GT_TYPE(FXVisualManager, engine::Component)
public:
    using Group = InstanceGroup<engine::Ref<FXVisual>>;

    static FXVisualManager* Instance();

    std::vector<std::shared_ptr<FXVisualData>> data;
    std::vector<Group> groupList;
    std::unordered_map<std::string, engine::TemplateRef> effectDictionary;

    // An idle instance, still inactive (the caller activates it), or a new active one when all
    // are busy. False for an id with no group.
    bool GetAvailableInstance(const std::string& id, FXVisual*& instance);
    bool GetInstanceGroup(const std::string& id, Group*& group);
    // Despite its name: the first instance of the group that is NOT active.
    bool HasActiveInstance(Group& group, FXVisual*& instance);
    // Drops the entries whose objects were destroyed.
    void Clean();
    void Initialize();

protected:
    void Start() override;

private:
    FXVisual* Create(const std::string& id, bool active);
};
