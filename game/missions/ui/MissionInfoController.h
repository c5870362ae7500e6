/*
 * Declares a notice box whose three parts are switched together, while its texts are set
 * separately.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A title-and-description box the story cutscenes' notice cards fill and show.
class MissionInfoController : public engine::Component {
    GT_TYPE(MissionInfoController, engine::Component)
public:
    engine::Ref<engine::Image> m_Image;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<engine::Text> m_Description;

    static MissionInfoController* Instance();

    void TurnOnInfo();
    void TurnOffInfo();
    // Changes the texts only: a hidden box stays hidden until TurnOnInfo, and a visible one
    // changes in place.
    void ChangeCurrentInfor(const std::string& valueTitle, const std::string& valueDescription);
    bool IsShown() const;

protected:
    void Start() override;
};
