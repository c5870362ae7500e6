/*
 * Groups the controls for moving a sticker and choosing the view, and passes a chosen angle on as
 * an event.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/customisation/livery/HoldButton.h"
#include "game/customisation/livery/SelectableCamPositonBtn.h"

// The sticker screen's move panel: four hold arrows and the camera-angle buttons.
class MoveStickerSection : public engine::Component {
    GT_TYPE(MoveStickerSection, engine::Component)
public:
    std::vector<engine::Ref<SelectableCamPositonBtn>> camPositionBtns;
    // This class only holds the arrows; their hold events are not subscribed to in its methods.
    engine::Ref<HoldButton> UpHoldBtn, DownHoldBtn, LeftHoldBtn, RightHoldBtn;
    engine::Event<ShowRoomController::CameraProfileEnum> SwitchToCameraAngle;

    // Null entries in camPositionBtns are skipped.
    void Initialize();
    void OnCamPositionBtnClicked(SelectableButton* button);
};
