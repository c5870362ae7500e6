/*
 * Turns the sticker screen's buttons into events that carry amounts and camera profiles.
 * Initialize binds the buttons of the three sections, the tabs and the action buttons, and must
 * run before any of them has an effect here. A hold button raises a move, scale or rotate step,
 * while a tab click goes through SelectMode, which shows one section and hides the other two.
 * Camera choices and the orbit switch are passed on as OnSetCamera and OnObitEvt, so a listener
 * has to do the actual camera work.
 */
#include "game/customisation/livery/StickerCustomizeSection.h"

#include "engine/core/Time.h"

GT_DEFINE_TYPE(StickerCustomizeSection, "StickerCustomizeSection") {
    t.Field("valueMove", &StickerCustomizeSection::valueMove)
        .Field("valueRotate", &StickerCustomizeSection::valueRotate)
        .Field("saveBtn", &StickerCustomizeSection::saveBtn)
        .Field("resetBtn", &StickerCustomizeSection::resetBtn)
        .Field("freeRotateBtn", &StickerCustomizeSection::freeRotateBtn)
        .Field("backBtn", &StickerCustomizeSection::backBtn)
        .Field("moveBtn", &StickerCustomizeSection::moveBtn)
        .Field("scaleBtn", &StickerCustomizeSection::scaleBtn)
        .Field("rotateBtn", &StickerCustomizeSection::rotateBtn)
        .Field("moveStickerSection", &StickerCustomizeSection::moveStickerSection)
        .Field("scaleStickerSection", &StickerCustomizeSection::scaleStickerSection)
        .Field("rotateStickerSection", &StickerCustomizeSection::rotateStickerSection)
        .Field("ActionSetion", &StickerCustomizeSection::ActionSetion)
        .Field("CoinUI", &StickerCustomizeSection::CoinUI)
        .Field("vehicleRotate", &StickerCustomizeSection::vehicleRotate);
}

namespace {
// Binds a hold button to a raise that only happens when someone listens.
template <class Fn>
void OnHold(const engine::Ref<HoldButton>& button, StickerCustomizeSection* owner, Fn fn) {
    if (HoldButton* b = button.Get()) b->OnBtnHoldEvt.Add(owner, std::function<void()>(fn));
}

void OnClick(const engine::Ref<engine::Button>& button, StickerCustomizeSection* owner, std::function<void()> fn) {
    if (engine::Button* b = button.Get()) b->onClick.AddListener(owner, std::move(fn));
}
}  // namespace

void StickerCustomizeSection::Initialize() {
    // Handlers are added rather than replaced, so a second pass would bind the buttons twice and
    // double each step.
    if (initialized_) return;
    initialized_ = true;
    if (MoveStickerSection* move = moveStickerSection.Get()) {
        move->Initialize();
        move->SwitchToCameraAngle.Add(this, &StickerCustomizeSection::OnSetCameraCallBack);
        // The inner lambda keeps x and y but reads valueMove when the button fires, so a changed
        // step size works without binding again. With valueMove 0.5 the left button raises (-0.5,
        // 0, 0).
        auto moveBy = [this](float x, float y) {
            return [this, x, y] {
                if (!OnMoveSticker.Empty()) OnMoveSticker.Raise(glm::vec3(x * valueMove, y * valueMove, 0));
            };
        };
        OnHold(move->UpHoldBtn, this, moveBy(0, 1));
        OnHold(move->DownHoldBtn, this, moveBy(0, -1));
        OnHold(move->RightHoldBtn, this, moveBy(1, 0));
        OnHold(move->LeftHoldBtn, this, moveBy(-1, 0));
    }
    auto scaleBy = [this](float sign) {
        return [this, sign] {
            // The amount is frame time, not a fixed step as for moving and rotating: a raise in a
            // 0.02 s frame sends 0.02 for the plus button and -0.02 for the minus button.
            if (!OnScaleStickerUp.Empty()) OnScaleStickerUp.Raise(sign * engine::Time::DeltaTime());
        };
    };
    if (ScaleStickerSection* scale = scaleStickerSection.Get()) {
        OnHold(scale->AddScaleBtn, this, scaleBy(1));
        OnHold(scale->MinusScaleBtn, this, scaleBy(-1));
    }
    auto rotateBy = [this](float sign) {
        return [this, sign] {
            // The step is a turn about z of valueRotate per raise, positive for the left button
            // and negative for the right one.
            if (!OnRotateSticker.Empty()) OnRotateSticker.Raise(glm::vec3(0, 0, sign * valueRotate));
        };
    };
    if (RotateStickerSection* rotate = rotateStickerSection.Get()) {
        OnHold(rotate->RotateStickerLeftBtn, this, rotateBy(1));
        OnHold(rotate->RotateStickerRightBtn, this, rotateBy(-1));
    }
    if (SelectableButton* b = moveBtn.Get()) {
        b->Initialize();
        b->OnBtnClickedEvt.Add(this, &StickerCustomizeSection::OnMoveBtnSectionClicked);
    }
    if (SelectableButton* b = scaleBtn.Get()) {
        b->Initialize();
        b->OnBtnClickedEvt.Add(this, &StickerCustomizeSection::OnScaleBtnSectionClicked);
    }
    if (SelectableButton* b = rotateBtn.Get()) {
        b->Initialize();
        b->OnBtnClickedEvt.Add(this, &StickerCustomizeSection::OnRotateBtnSectionClicked);
    }
    OnClick(saveBtn, this, [this] {
        if (!OnSaveBtnClickedEvt.Empty()) OnSaveBtnClickedEvt.Raise();
    });
    OnClick(resetBtn, this, [this] {
        if (!OnResetBtnClickedEvt.Empty()) OnResetBtnClickedEvt.Raise();
    });
    OnClick(backBtn, this, [this] { Close(); });
    // The lambda holds its own reference to the currency data found now. If CoinUI is given other
    // data later, the add button still uses this one; without data it sends an empty id.
    std::shared_ptr<CurrencyData> currency = CoinUI.currencyData;
    CoinUI.BtnAdd.ClickButton([this, currency] { OnAddCurrency.Raise(currency ? currency->CurrencyId : std::string()); });
    OnClick(freeRotateBtn, this, [this] { SetCameraObit(); });
    // Start on the move tab, so the tabs and sections agree before the first click.
    SelectMode(0);
}

void StickerCustomizeSection::Open() {
    BaseUIElement::Open();
    // While orbit is on, reopening must not pull the camera back to a fixed angle.
    if (obitActive) return;
    MoveStickerSection* move = moveStickerSection.Get();
    // The opening view is the third camera button's angle, so the list needs at least three
    // entries and a non-null third one; otherwise the camera stays as it is.
    if (move && move->camPositionBtns.size() > 2 && move->camPositionBtns[2])
        OnSetCamera.Raise(move->camPositionBtns[2]->CameraAngle());
}

// Mode 0 is move, 1 is scale and 2 is rotate. Both arrays must keep this order, because the same
// index picks the tab and its section. A missing tab or section is skipped.
void StickerCustomizeSection::SelectMode(int mode) {
    SelectableButton* tabs[3] = {moveBtn.Get(), scaleBtn.Get(), rotateBtn.Get()};
    engine::Component* panels[3] = {moveStickerSection.Get(), scaleStickerSection.Get(), rotateStickerSection.Get()};
    for (int i = 0; i < 3; ++i) {
        if (tabs[i]) tabs[i]->SetIsSelected(i == mode);
        if (panels[i]) panels[i]->GetGameObject().SetActive(i == mode);
    }
}

void StickerCustomizeSection::OnMoveBtnSectionClicked(SelectableButton*) { SelectMode(0); }
void StickerCustomizeSection::OnScaleBtnSectionClicked(SelectableButton*) { SelectMode(1); }
void StickerCustomizeSection::OnRotateBtnSectionClicked(SelectableButton*) { SelectMode(2); }

void StickerCustomizeSection::OnSetCameraCallBack(CameraProfileEnum profile) { OnSetCamera.Raise(profile); }

void StickerCustomizeSection::SetCameraObit() {
    // Flip the flag first, since the three steps below use the new value: the first click gives
    // true, which turns the orbit object on, reports true and hides the actions; the second click
    // reverses all three.
    obitActive = !obitActive;
    if (VehicleRotate* orbit = vehicleRotate.Get()) orbit->GetGameObject().SetActive(obitActive);
    if (!OnObitEvt.Empty()) OnObitEvt.Raise(obitActive);
    if (engine::GameObject* actions = ActionSetion.Get()) actions->SetActive(!obitActive);
}
