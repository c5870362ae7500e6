#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MissionManagerController;
namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The offer a registration zone makes: the mission's name and description, Accept and Exit.
class StoryMissionOfferUI : public engine::Component {
    GT_TYPE(StoryMissionOfferUI, engine::Component)
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Button> acceptBtn;
    engine::Ref<engine::Button> exitBtn;

    bool IsOpen() const;
    void Show(const std::string& name, const std::string& description);
    void Accept();
    void Exit();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<MissionManagerController> manager_;
};
