/*
 * Shows a star-rating dialog by enabling its canvas and hands the chosen number to a callback.
 * Awake hides the canvas and wires the buttons, and ActiveGameReview resets the dialog before
 * showing it. Star clicks go through SelectRating, which keeps the images and the rating field in
 * step. Cancel and send both hide the dialog, but only send reports the rating.
 */
#include "game/ui/UIGameReview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

GT_DEFINE_TYPE(UIGameReview, "UIGameReview") {
    t.Field("rootCanvas", &UIGameReview::rootCanvas)
        .Field("ratingImages", &UIGameReview::ratingImages)
        .Field("ratingOn", &UIGameReview::ratingOn)
        .Field("ratingOff", &UIGameReview::ratingOff)
        .Field("inputReviewComment", &UIGameReview::inputReviewComment)
        .Field("cancelButton", &UIGameReview::cancelButton)
        .Field("sendButton", &UIGameReview::sendButton)
        .Field("rating", &UIGameReview::rating);
}

void UIGameReview::Awake() {
    if (engine::Canvas* canvas = rootCanvas.Get()) canvas->SetEnabled(false);
    for (size_t i = 0; i < ratingImages.size(); ++i) {
        engine::Image* star = ratingImages[i].Get();
        engine::Button* button = star ? star->GetGameObject().GetComponent<engine::Button>() : nullptr;
        // Stars count from 1, so the image at index 2 selects 3. The lambda copies count, which
        // gives each button its own number.
        const int count = static_cast<int>(i) + 1;
        if (button) button->onClick.AddListener(this, [this, count] { SelectRating(count); });
    }
    if (engine::Button* b = cancelButton.Get()) b->onClick.AddListener(this, [this] { CancelGameReview(); });
    if (engine::Button* b = sendButton.Get()) b->onClick.AddListener(this, [this] { SendGameReview(); });
}

void UIGameReview::ActiveGameReview() {
    // Choice and comment are reset before the canvas appears, so nothing from the last opening
    // shows.
    SelectRating(4);
    if (engine::InputField* comment = inputReviewComment.Get()) comment->SetText("");
    if (engine::Canvas* canvas = rootCanvas.Get()) canvas->SetEnabled(true);
}

void UIGameReview::SelectRating(int count) {
    GT_CFAIL_IF(count < 1 || count > 5, "Can't display rating <=0 or >5");
    // With count 3, indices 0 to 2 get ratingOn and the rest ratingOff.
    for (size_t i = 0; i < ratingImages.size(); ++i)
        if (engine::Image* star = ratingImages[i].Get())
            star->sprite = static_cast<int>(i) < count ? ratingOn : ratingOff;
    rating = count;
}

void UIGameReview::CancelGameReview() {
    if (engine::Canvas* canvas = rootCanvas.Get()) canvas->SetEnabled(false);
}

void UIGameReview::SendGameReview() {
    // Hidden before the callback, so a handler that asks IsShown already gets false.
    if (engine::Canvas* canvas = rootCanvas.Get()) canvas->SetEnabled(false);
    if (OnGameReviewSend) OnGameReviewSend(rating);
}

bool UIGameReview::IsShown() const {
    const engine::Canvas* canvas = rootCanvas.Get();
    return canvas && canvas->IsEnabled();
}
