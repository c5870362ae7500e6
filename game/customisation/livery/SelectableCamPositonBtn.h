/*
 * Ties a camera profile to a selectable button; the sticker screen reads it through CameraAngle(),
 * and it is OVERVIEW unless set otherwise.
 */
#pragma once
#include "game/customisation/ShowRoomController.h"
#include "game/customisation/livery/SelectableButton.h"

// A camera-angle button of the sticker screen.
class SelectableCamPositonBtn : public SelectableButton {
    GT_TYPE(SelectableCamPositonBtn, SelectableButton)
public:
    ShowRoomController::CameraProfileEnum _cameraAngle = ShowRoomController::CameraProfileEnum::OVERVIEW;
    ShowRoomController::CameraProfileEnum CameraAngle() const { return _cameraAngle; }
};
