#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class DataTaskUIController;
namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// The current story mission's tasks with their completion.
class TasksUIController : public engine::Component {
    GT_TYPE(TasksUIController, engine::Component)
public:
    static constexpr int kPreMadeRows = 5;
    // The list's first two children are its heading and never hidden.
    static constexpr size_t kFixedChildren = 2;

    engine::Ref<engine::GameObject> listTasks;
    engine::Ref<engine::GameObject> taskRowTemplate;
    float timeToDelayRefrestTaskUI = 0;
    engine::Ref<engine::Text> nameMission;
    engine::Ref<DataTaskUIController> dataTaskUIController;
    engine::Ref<engine::RectTransform> rect;

    engine::Event<> OnRefrest;

    void Reload();

protected:
    void Awake() override;
    void OnEnable() override { Reload(); }
};
