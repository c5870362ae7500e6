/*
 * Declares the sticker screen as references to its widgets plus the events through which it
 * reports input. Initialize has to bind the widgets before the events can fire from clicks, and
 * Open then picks the starting camera. Whoever applies the changes subscribes to the events, so
 * the screen holds no painter or camera.
 */
#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/customisation/ShowRoomController.h"
#include "game/customisation/VehicleRotate.h"
#include "game/customisation/livery/MoveStickerSection.h"
#include "game/customisation/livery/RotateStickerSection.h"
#include "game/customisation/livery/ScaleStickerSection.h"
#include "game/customisation/livery/SelectableButton.h"
#include "game/ui/BaseUIElement.h"
#include "game/ui/CurrencyUI.h"

// The garage's sticker screen: hold arrows move the aim, hold buttons scale and rotate the
// sticker, camera angles, free orbit, save, reset, back and the coins. It only raises events.
class StickerCustomizeSection : public BaseUIElement {
    GT_TYPE(StickerCustomizeSection, BaseUIElement)
public:
    using CameraProfileEnum = ShowRoomController::CameraProfileEnum;

    // Distance raised by one hold step of an arrow button.
    float valueMove = 1;
    // Angle raised by one hold step of a rotate button.
    float valueRotate = 1;
    engine::Ref<engine::Button> saveBtn, resetBtn, freeRotateBtn, backBtn;
    engine::Ref<SelectableButton> moveBtn, scaleBtn, rotateBtn;
    engine::Ref<MoveStickerSection> moveStickerSection;
    engine::Ref<ScaleStickerSection> scaleStickerSection;
    engine::Ref<RotateStickerSection> rotateStickerSection;
    engine::Ref<engine::GameObject> ActionSetion;
    CurrencyUI CoinUI;
    engine::Ref<VehicleRotate> vehicleRotate;

    engine::Event<CameraProfileEnum> OnSetCamera;
    engine::Event<float> OnScaleStickerUp;
    engine::Event<const glm::vec3&> OnMoveSticker;
    engine::Event<const glm::vec3&> OnRotateSticker;
    engine::Event<> OnSaveBtnClickedEvt;
    engine::Event<> OnResetBtnClickedEvt;
    engine::Event<bool> OnObitEvt;
    // Toggled by SetCameraObit and kept when the screen closes and opens again, where Open checks
    // it.
    bool obitActive = false;

    void Initialize();
    void Open() override;
    void OnMoveBtnSectionClicked(SelectableButton*);
    void OnScaleBtnSectionClicked(SelectableButton*);
    void OnRotateBtnSectionClicked(SelectableButton*);
    void OnSetCameraCallBack(CameraProfileEnum profile);
    void SetCameraObit();

private:
    // Expects 0, 1 or 2; another value would deselect all tabs and hide all sections.
    void SelectMode(int mode);
    bool initialized_ = false;
};
