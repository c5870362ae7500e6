/*
 * Raises notices and message popups through the static UIEvent hubs and checks how the HUD's
 * GenericNotificationUI shows them. The fixture looks that component up once the HUD is built; the
 * tests then step real time and find labels by their text. They share notifList, the pool of
 * labels, which starts with five entries and grows when more notices overlap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestUtil.h"
#include "engine/core/World.h"
#include "game/framework/UIEvent.h"
#include "game/ui/GenericNotificationUI.h"

namespace {

using Texts = std::vector<std::string>;

class Notices : public HudWorld {
protected:
    GenericNotificationUI* notes = nullptr;
    void SetUp() override {
        HudWorld::SetUp();
        notes = World().FindObjectOfType<GenericNotificationUI>();
        ASSERT_NE(notes, nullptr);
    }
    // Goes by text and by being active in the hierarchy, so an inactive label that still holds an
    // old text does not count. Null means the notice is not on screen.
    engine::Text* Shown(const std::string& text) const {
        for (const auto& l : notes->notifList)
            if (l && l->GetGameObject().ActiveInHierarchy() && l->GetText() == text) return l.Get();
        return nullptr;
    }
};

TEST_F(Notices, OneNoticeShowsRisesAndGoesOnTimeEvenWhilePaused) {
    ASSERT_EQ(notes->notifList.size(), 5u);
    engine::Time::SetTimeScale(0);
    UIEvent::OnDropableNotif.Raise("HEADSHOT");
    // Measured from the frame after the request (the drain waits one frame first).
    StepFrames(1);
    // The steps add up to 0.18, 0.30, 0.42, 1.22 and 1.44 s, so the last three checks fall 0.02 to
    // 0.04 s past the limits they test.
    StepReal(0.18f);
    engine::Text* label = Shown("HEADSHOT");
    ASSERT_NE(label, nullptr) << "active at once, still clear";
    EXPECT_FLOAT_EQ(label->GetAlpha(), 0);
    StepReal(0.12f);
    EXPECT_GT(label->GetAlpha(), 0.2f);
    StepReal(0.12f);
    EXPECT_FLOAT_EQ(label->GetAlpha(), 1) << "fully shown at 0.4 s";
    const float risen = label->GetRectTransform().GetAnchoredPosition().y;
    EXPECT_GT(risen, -100);
    StepReal(0.8f);
    EXPECT_LT(label->GetAlpha(), 1) << "fading from 1.2 s";
    StepReal(0.22f);
    EXPECT_EQ(Shown("HEADSHOT"), nullptr) << "gone at 1.4 s";
}

TEST_F(Notices, TwoInOneFrameBothShowOnTheirOwnLabels) {
    UIEvent::OnDropableNotif.Raise("HEADSHOT");
    UIEvent::OnDropableNotif.Raise("-300");
    StepReal(0.5f);
    engine::Text* a = Shown("HEADSHOT");
    engine::Text* b = Shown("-300");
    ASSERT_NE(a, nullptr) << "the first text is not overwritten";
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    StepReal(2);
    EXPECT_TRUE(notes->VisibleNotices().empty());
}

TEST_F(Notices, OneASecondApartOverlapAndSixGrowThePool) {
    UIEvent::OnDropableNotif.Raise("first");
    StepReal(1);
    UIEvent::OnDropableNotif.Raise("second");
    StepReal(0.4f);
    EXPECT_NE(Shown("first"), nullptr);
    EXPECT_NE(Shown("second"), nullptr);
    StepReal(2);

    // Six over six seconds' worth of overlap: each drain takes its turn, every one shows.
    Texts seen;
    for (int i = 0; i < 6; ++i) {
        UIEvent::OnDropableNotif.Raise("n" + std::to_string(i));
        StepReal(0.25f);
    }
    // The sixth request comes 1.25 s after the first, whose notice lasts 1.4 s, so all five labels
    // are still busy.
    EXPECT_EQ(notes->notifList.size(), 6u) << "the sixth made a new label";
    StepReal(10);
    EXPECT_TRUE(notes->VisibleNotices().empty());
}

TEST_F(Notices, MessagePopupShowsTheNewestTextAndCloses) {
    engine::GameObject* popup = notes->messageObject.Get();
    UIEvent::OnMessagePopup.Raise("You don't have enough money!");
    UIEvent::OnMessagePopup.Raise("Second");
    // No frame is stepped after the raises, so the popup has to open and take its text inside the
    // event call.
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_EQ(notes->messageTxt->GetText(), "Second");
    notes->closeButton->Press();
    EXPECT_FALSE(popup->ActiveSelf());
}

}  // namespace
