#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/missions/ui/MissionTestDataWrapper.h"

namespace engine {
class Transform;
}

namespace Core::Test::UI {

class TabMissionElementUI;

// The developer screen's mission tab: text rows filled from a test data asset; the first child
// of the root is the template row.
class TabMissionUI : public engine::Component {
    GT_TYPE(TabMissionUI, engine::Component)
public:
    engine::Ref<engine::Transform> _rootTransform;
    engine::Ref<TabMissionElementUI> sampleRow;
    std::shared_ptr<MissionTestDataWrapper> testData;

    void LoadContent(const MissionDataWrapper& wrapper);
    void TestContent();

protected:
    void Awake() override;
    void Start() override { TestContent(); }
};

}  // namespace Core::Test::UI
