#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class GameObject;
}
class ExhibitionData;

// Display people in a shop window: copies of one template, each dressed in a skin and holding
// its pose. They have no brain and are no pedestrians; disabling the controller hides them.
class ExhibitionController : public engine::Component {
    GT_TYPE(ExhibitionController, engine::Component)
public:
    static constexpr int kPreparedCopies = 5;

    engine::TemplateRef exhibitionTemplate;
    std::shared_ptr<ExhibitionData> data;

    const std::vector<engine::Ref<engine::GameObject>>& ExhibitionPool() const { return exhibitionPool_; }
    const std::vector<engine::Ref<engine::GameObject>>& LoadedList() const { return loadedList_; }
    engine::Transform* Holder() const { return holder_.Get(); }
    bool IsInitialized() const { return isInitialized_; }

    void LoadData();
    void ResetController();
    engine::GameObject* GetAvailableObject();

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool TryInitialize();
    engine::GameObject* MakeCopy();

    std::vector<engine::Ref<engine::GameObject>> exhibitionPool_;
    engine::Ref<engine::Transform> holder_;
    std::vector<engine::Ref<engine::GameObject>> loadedList_;
    bool isInitialized_ = false;
};
