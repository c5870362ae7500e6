#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Sprite.h"

// The game's own five-star rating dialog. The review policy opens it and takes the rating
// through OnGameReviewSend; a star image with a Button chooses its own number of stars.
class UIGameReview : public engine::Component {
    GT_TYPE(UIGameReview, engine::Component)
public:
    engine::Ref<engine::Canvas> rootCanvas;
    std::vector<engine::Ref<engine::Image>> ratingImages;
    std::shared_ptr<engine::Sprite> ratingOn;
    std::shared_ptr<engine::Sprite> ratingOff;
    engine::Ref<engine::InputField> inputReviewComment;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Button> sendButton;
    std::function<void(int)> OnGameReviewSend;
    int rating = 5;

    void ActiveGameReview();
    void SelectRating(int count);
    void CancelGameReview();
    void SendGameReview();
    bool IsShown() const;

protected:
    void Awake() override;
};
