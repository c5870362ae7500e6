#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/UIElement.h"

// A place's popup in the navigation panel: its title and picture, the intro and fast travel.
class PopupNavigation : public UIElement {
    GT_TYPE(PopupNavigation, UIElement)
public:
    engine::Ref<engine::Text> UnavailableText;
    ButtonUI IntroBtn;
    ButtonUI FastTravelBtn;
    ButtonUI CloseBtn;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Image> imgIntro;
    engine::Ref<engine::GameObject> playIcon;
    engine::Event<> OnIntroEvt;
    engine::Event<> OnFastTravelEvt;

    void Init() override;
    // Deactivates only: the panel hears OnCloseEvt from the close button alone.
    void Close() override;
    void ShowPopup(const std::string& title, std::shared_ptr<engine::Sprite> img, bool hasIntro, bool adsReady);
    void IntroBtnCallback();
    void FastTravelBtnCallback();
    void CloseBtnCallback();

protected:
    void OnDestroy() override;

private:
    bool initialized_ = false;
};
