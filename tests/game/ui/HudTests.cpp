/*
 * Checks the gameplay HUD as built from its content template: button clicks, screen fades, weapon
 * and health display, pause, phone, settings, the death popup and the command table. Apart from
 * two small tests of pure functions, the fixtures start from a HUD that is already initialised,
 * then call its methods or press its buttons and keys and read the widgets. It matters which clock
 * runs: fades go on at a time scale of 0, while the end of the death popup waits for game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HudTestUtil.h"
#include "engine/content/ContentDatabase.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/framework/items/DataManager.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/audio/SoundManager.h"
#include "game/ui/CurrencyUI.h"
#include "game/ui/FadeCommands.h"

namespace {

using engine::GameObject;

// ---- buttons ----------------------------------------------------------------------------------

class ButtonClicks : public HudWorld {
protected:
    SoundManager* sounds = nullptr;
    // The sound manager is created after the HUD. Its click sound is asserted first, because
    // without it the counts in the tests would show nothing.
    void SetUp() override {
        HudWorld::SetUp();
        ASSERT_NE(engine::Instantiate(engine::TemplateRef{"templates/SoundManager.json"}), nullptr);
        StepFrames(1);
        sounds = SoundManager::Instance();
        ASSERT_NE(sounds, nullptr);
        ASSERT_NE(sounds->FindSound("s-click"), nullptr) << "the buttons' click sound is in the library";
    }
    // A playing sound takes a source out of the pool, so a count that drops by one means one sound
    // was started.
    size_t FreeSources() const { return sounds->poolAudio.ListObjects->size(); }
};

// With N free sources at the start, the first action sees N, its sound leaves N-1 for the second
// action to see, and the second sound leaves N-2.
TEST_F(ButtonClicks, EachListenerRunsItsActionThenItsSound) {
    GameObject* go = CreateObject("Button");
    ButtonUI b;
    b.button = go->AddComponent<engine::Button>();
    b.transformButton = &go->GetTransform();
    std::vector<size_t> freeSeen;
    const size_t before = FreeSources();
    // An action that hides the button still gets its click.
    b.ClickButton([&] {
        freeSeen.push_back(FreeSources());
        // Hides the button in the middle of the press. The first listener's sound and the whole
        // second listener must still run.
        b.SetActiveBtn(false);
    });
    b.ClickButton([&] { freeSeen.push_back(FreeSources()); });
    b.button->Press();
    ASSERT_EQ(freeSeen.size(), 2u);
    EXPECT_EQ(freeSeen[0], before) << "no sound before the first action";
    EXPECT_EQ(freeSeen[1], before - 1) << "the first listener's sound comes before the second action";
    EXPECT_EQ(FreeSources(), before - 2);
    EXPECT_FALSE(go->ActiveSelf());

    // Shown again, the same listeners work; a null action only clicks.
    b.SetActiveBtn(true);
    ButtonUI soundOnly;
    soundOnly.button = CreateObject("Plain")->AddComponent<engine::Button>();
    soundOnly.ClickButton(nullptr);
    soundOnly.button->Press();
    b.button->Press();
    // Two entries from the first press and two from the last; the press of the sound-only button
    // adds none.
    EXPECT_EQ(freeSeen.size(), 4u);
}

// ---- fades ------------------------------------------------------------------------------------

class Fades : public HudWorld {
protected:
    UIFade* fade = nullptr;
    engine::Image* cover = nullptr;
    void SetUp() override {
        HudWorld::SetUp();
        fade = hud->GetUIFade();
        ASSERT_NE(fade, nullptr);
        cover = fade->imgFade.Get();
        ASSERT_NE(cover, nullptr);
        // Set once the HUD is up, so a fade that used game time would not move at all in these
        // tests.
        engine::Time::SetTimeScale(0);  // fades run in real time
    }
};

// The probes fall halfway up the one-second fade-in, twice inside the hold that lasts until 1.3 s,
// halfway down the fade-out, and after its end at 2.3 s. The tolerance of 0.06 equals three frames
// of such a fade.
TEST_F(Fades, HudFadeCoversFromOneToOnePointThreeSecondsAndClearsAtTwoPointThree) {
    int calls = 0;
    float callAt = -1, t = 0;
    hud->Fade([&] {
        ++calls;
        // t is advanced after the frame has run, so the recorded time can lag by one frame; the
        // 0.05 allowed below covers that.
        callAt = t;
    });
    struct Probe {
        float at, alpha;
        bool shown;
    } probes[] = {
        {0.5f, 0.5f, true}, {1.1f, 1, true}, {1.28f, 1, true}, {1.8f, 0.5f, true}, {2.4f, 0, false}};
    for (const Probe& p : probes) {
        // The small margin absorbs the rounding from adding 0.02 again and again, which could
        // otherwise cost an extra frame.
        while (t < p.at - 1e-4f) {
            StepFrames(1);
            t += 0.02f;
        }
        EXPECT_NEAR(cover->GetAlpha(), p.alpha, 0.06f) << "at " << p.at;
        EXPECT_EQ(cover->GetGameObject().ActiveSelf(), p.shown) << "at " << p.at;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(callAt, 1.0f, 0.05f);
}

TEST_F(Fades, AReplacementDropsTheFirstSequencesPendingSteps) {
    bool first = false;
    fade->FadeUI([&] { first = true; });
    // Half a second is inside the first fade-in, so the replacement arrives before the first
    // callback is due.
    StepReal(0.5f);
    bool second = false;
    fade->FFadeIn(0.2f, [&] { second = true; });
    // Longer than the 2.3 s of a full sequence, so a leftover step of the first request would have
    // cleared the cover by now.
    StepReal(3);
    EXPECT_FALSE(first) << "its fade-in never ended";
    EXPECT_TRUE(second);
    EXPECT_FLOAT_EQ(cover->GetAlpha(), 1) << "no hold, no fade-out of the first request";
    EXPECT_TRUE(cover->GetGameObject().ActiveSelf());

    // A fade-out during a hold cancels the rest of that sequence.
    fade->FadeUI(nullptr);
    // 1.1 s is inside the hold, with the cover opaque and the fade-out still pending.
    StepReal(1.1f);
    fade->FadeOut(0.2f);
    StepReal(0.3f);
    EXPECT_FLOAT_EQ(cover->GetAlpha(), 0);
    EXPECT_FALSE(cover->GetGameObject().ActiveSelf());
    // Runs past the time when the cancelled fade-out would have played, to show that it does not
    // bring the cover back.
    StepReal(2);
    EXPECT_FALSE(cover->GetGameObject().ActiveSelf());
}

// Callers rely on the callback to carry on, so a missing image must not swallow it. No frame is
// stepped: both calls run inside the request.
TEST_F(Fades, WithoutAnImageCallbacksRunAtOnceAndAreLogged) {
    fade->imgFade = nullptr;
    int calls = 0;
    hud->Fade([&] { ++calls; });
    fade->FadeUI([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Logged("no fade image"));
}

TEST_F(Fades, FadeInCommandCompletesWhenAnotherFadeReplacesIt) {
    auto command = std::make_shared<FadeInCommand>();
    command->Start();
    StepReal(0.3f);
    EXPECT_FALSE(command->IsComplete());
    fade->FadeOut(0.1f);
    // Complete as soon as the fade is replaced, before another frame, so a queue waiting on this
    // command is not stuck.
    EXPECT_TRUE(command->IsComplete()) << "nothing would ever complete it";
    StepReal(0.2f);
    EXPECT_FLOAT_EQ(cover->GetAlpha(), 0);

    auto second = std::make_shared<FadeInCommand>();
    second->Start();
    // Just past the one-second fade-in.
    StepReal(1.05f);
    EXPECT_TRUE(second->IsComplete());
    EXPECT_FLOAT_EQ(cover->GetAlpha(), 1) << "the command leaves the screen opaque";
}

// ---- the HUD root -----------------------------------------------------------------------------

TEST(CurrencyText, TruncatesTowardZero) {
    // 2999.99 must not round up to 3000, and -0.5 gives "0" without a minus sign. NaN has its own
    // case because converting it to an integer is undefined in C++.
    const struct {
        float amount;
        const char* text;
    } cases[] = {{2999.99f, "2999"}, {1234.9f, "1234"}, {0, "0"}, {-0.5f, "0"}, {-12.7f, "-12"}, {NAN, "0"}};
    for (const auto& c : cases) EXPECT_EQ(CurrencyUI::CountText(c.amount), c.text) << c.amount;
}

// Half health gives 50 / 100 * 0.8 = 0.4, so a full bar stops at 0.8. A zero, negative or NaN
// limit, or a negative or NaN current value, gives an empty bar.
TEST(HealthFill, ScalesByTheRateAndFillsNothingForOddValues) {
    const struct {
        float current, max, fill;
    } cases[] = {{100, 100, 0.8f}, {50, 100, 0.4f}, {0, 100, 0},   {10, 0, 0},
                 {-5, 100, 0},     {10, -100, 0},   {NAN, 100, 0}, {10, NAN, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CharacterUIController::HealFill(c.current, c.max, 0.8f), c.fill)
            << c.current << "/" << c.max;
}

class HudRoot : public HudWorld {};

// Guards the template's own data: the fill rate, the radial fill and a sprite for each kind from 1
// to 6. Kind 0 has no row and gives null.
TEST_F(HudRoot, ContentWiresTheHudAndItsRateIsPointEight) {
    EXPECT_FLOAT_EQ(ui->rateByUI, 0.8f);
    hud->SetHealUI(100, 100);
    EXPECT_FLOAT_EQ(ui->CurrentHealUI->fillAmount, 0.8f);
    EXPECT_EQ(ui->CurrentHealUI->fillMethod, engine::Image::FillMethod::Radial360);
    EXPECT_FALSE(hud->ArcadeUI->ActiveSelf()) << "hidden at initialisation";
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_NE(hud->GetDetectionUI(static_cast<DetectionType>(kind)), nullptr) << "kind " << kind;
    EXPECT_EQ(hud->GetDetectionUI(static_cast<DetectionType>(0)), nullptr);
}

class WeaponDisplay : public HudWorld {
protected:
    // The data manager arrives after the HUD has initialised, so the HUD has to look a weapon up
    // when it changes, not once at the start.
    void SetUp() override {
        HudWorld::SetUp();
        auto* data = CreateObject("Data")->AddComponent<DataManager>();
        data->Library = engine::LoadAsset<WeaponDataLibrary>("data/WeaponDataLibrary.json");
        ASSERT_NE(data->Library, nullptr);
    }
    // Melee and Armed each check both regions, so a state with both or neither shown satisfies
    // neither of them.
    bool Melee() const { return ui->MeleeRegion->ActiveSelf() && !ui->WeaponRegion->ActiveSelf(); }
    bool Armed() const { return !ui->MeleeRegion->ActiveSelf() && ui->WeaponRegion->ActiveSelf(); }
};

TEST_F(WeaponDisplay, BareHandsAndWeaponsFlipTheRegionsAmmoAndIcon) {
    hud->OnWeaponChange("ASSAULT_RIFLE", 12, 30);
    EXPECT_EQ(ui->AmmoText->GetText(), "12/30");
    EXPECT_TRUE(Armed());
    ASSERT_NE(ui->weaponImage->sprite, nullptr);
    EXPECT_TRUE(ui->weaponImage->IsEnabled());
    // An ammo report changes the text alone and needs no weapon id.
    hud->OnWeaponStat(11, 30);
    EXPECT_EQ(ui->AmmoText->GetText(), "11/30");

    hud->OnWeaponChange("", 0, 0);
    EXPECT_EQ(ui->AmmoText->GetText(), "");
    EXPECT_TRUE(Melee());
    EXPECT_EQ(ui->weaponImage->sprite, nullptr) << "bare hands show no icon";
    EXPECT_FALSE(ui->weaponImage->IsEnabled());
    EXPECT_TRUE(Errors().empty());
}

// The player still holds something even if its data is unknown, so the weapon region and the ammo
// text must appear; just the icon stays empty.
TEST_F(WeaponDisplay, AnUnknownWeaponOrABadIconAddressLeavesTheIconEmptyWithALogLine) {
    hud->OnWeaponChange("NO_SUCH_GUN", 3, 9);
    EXPECT_EQ(ui->AmmoText->GetText(), "3/9");
    EXPECT_TRUE(Armed());
    EXPECT_EQ(ui->weaponImage->sprite, nullptr);
    EXPECT_TRUE(Logged("NO_SUCH_GUN"));

    WeaponData* rifle = DataManager::Instance()->GetWeaponById("ASSAULT_RIFLE");
    ASSERT_NE(rifle, nullptr);
    // The weapon record is edited in place, so its address is kept here and put back before the
    // test ends.
    const std::string kept = rifle->IconRef;
    // By their paths: an icon file that is missing, a bare texture, and an asset of another kind.
    // Each must end in the same empty icon.
    for (const char* address :
         {"ui/icons/Missing.json", "textures/ui/icons/HudIcons.png", "data/sounds/Click.json"}) {
        // Cleared for each address, so the count of one below belongs to this address alone. That
        // line must name both the weapon and the address.
        ClearLog();
        rifle->IconRef = address;
        hud->OnWeaponChange("ASSAULT_RIFLE", 1, 2);
        EXPECT_EQ(ui->weaponImage->sprite, nullptr) << address;
        ASSERT_EQ(Errors().size(), 1u) << address;
        EXPECT_NE(Errors()[0].find("ASSAULT_RIFLE"), std::string::npos);
        EXPECT_NE(Errors()[0].find(address), std::string::npos);
    }
    rifle->IconRef = kept;
    ClearLog();
}

// While the button is switched off, reports are dropped and not stored, so switching it on shows
// nothing until the next report.
TEST_F(HudRoot, InteractReportsAreIgnoredWhileSwitchedOffAndNotReplayed) {
    engine::GameObject* button = hud->ObjInteract.Get();
    ASSERT_NE(button, nullptr);
    hud->ShowInteract(true, DetectionType::VEHICLE);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_EQ(hud->spriteInteract->neutralSprite, hud->GetDetectionUI(DetectionType::VEHICLE));
    EXPECT_EQ(hud->ShownInteractKind(), 3);

    hud->SetEnableInteractButtonUI(false);
    EXPECT_FALSE(button->ActiveSelf()) << "switching off hides it at once";
    hud->ShowInteract(true, DetectionType::WEAPON);
    EXPECT_FALSE(button->ActiveSelf());
    hud->SetEnableInteractButtonUI(true);
    EXPECT_FALSE(button->ActiveSelf()) << "the last report is not replayed";

    // A kind without a row shows the button with no sprite.
    hud->detectionUIs.erase(hud->detectionUIs.begin());
    hud->ShowInteract(true, DetectionType::CHARACTER);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_EQ(hud->spriteInteract->neutralSprite, nullptr);
    hud->ShowInteract(false, DetectionType::CHARACTER);
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(HudRoot, GameplayUiSwitchAndTheSettingsScreenHideTheHud) {
    GameObject* top = &hud->TopGamePlay->GetGameObject();
    GameObject* canvas = hud->PlayerHUDCanvas.Get();
    // shown and hidden both look at the two objects, so a HUD that is half switched fails either
    // one.
    auto shown = [&] { return top->ActiveSelf() && canvas->ActiveSelf(); };
    auto hidden = [&] { return !top->ActiveSelf() && !canvas->ActiveSelf(); };
    ASSERT_TRUE(shown());
    hud->EnableGameplayUI(false);
    EXPECT_TRUE(hidden());
    hud->EnableGameplayUI(true);
    EXPECT_TRUE(shown());

    // The settings button closes the phone first, then opens the screen, which hides the HUD.
    std::vector<std::string> order;
    // Both listeners write to one list, which makes the order of closing the phone and opening the
    // settings visible.
    PhoneEvent::OnPhoneClose.Add(hud, [&] { order.push_back("phone closed"); });
    hud->settingContext->OnSettingOpenEvt.Add(hud,
                                              [&](bool open) { order.push_back(open ? "open" : "closed"); });
    hud->TopGamePlay->BtnSetting.button->Press();
    EXPECT_EQ(order, (std::vector<std::string>{"phone closed", "open"}));
    EXPECT_TRUE(hidden());
    // A plain switch: it shows the HUD under the open screen.
    hud->EnableGameplayUI(true);
    EXPECT_TRUE(shown());
    hud->settingContext->CloseSetting();
    EXPECT_TRUE(shown());
    // Escape closes an open settings screen rather than pausing.
    hud->TopGamePlay->BtnSetting.button->Press();
    EXPECT_TRUE(hidden());
    Tap("Pause");
    EXPECT_TRUE(shown());
    // The same key pauses the game when no screen is open, so the untouched time scale shows that
    // it just closed the settings.
    EXPECT_EQ(engine::Time::TimeScale(), 1);

    // The mission panel hides it while open.
    hud->missionDetailsUIController->OnSetDetailsAndActiveDetails.Raise("Rob", "Take the car");
    EXPECT_TRUE(hidden());
    hud->missionDetailsUIController->OnExit.Raise();
    EXPECT_TRUE(shown());
}

// Stepping still works at a time scale of 0, because frames and input go on while game time stands
// still. That is what lets the button and the key resume the game.
TEST_F(HudRoot, PauseStopsTimeUnderThePopupAndContinueOrEscapeResumes) {
    GameObject* popup = &hud->PopupPause->GetGameObject();
    ASSERT_FALSE(popup->ActiveSelf());
    hud->TopGamePlay->BtnPause.button->Press();
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(popup->ActiveSelf());
    StepFrames(1);
    hud->PopupPause->BtnContinue->Press();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(popup->ActiveSelf());

    Tap("Pause");
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(popup->ActiveSelf());
    Tap("Pause");
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(popup->ActiveSelf());
}

// The phone can be closed by others than Tab, and the open flag must follow. If it stayed set, the
// next Tab would try to close the phone and the count of opens would be 2, not 3.
TEST_F(HudRoot, TabTogglesThePhoneAndOtherClosersKeepTheStateRight) {
    GameObject* actions = ui->actionControl.Get();
    int opens = 0;
    PhoneEvent::OnPhoneOpen.Add(hud, [&] { ++opens; });
    Tap("Tab");
    EXPECT_TRUE(ui->isPhoneOpen);
    EXPECT_FALSE(actions->ActiveSelf());
    Tap("Tab");
    EXPECT_FALSE(ui->isPhoneOpen);
    EXPECT_TRUE(actions->ActiveSelf());

    Tap("Tab");
    PhoneEvent::OnPhoneClose.Raise();  // the settings request, an interaction...
    EXPECT_FALSE(ui->isPhoneOpen);
    EXPECT_TRUE(actions->ActiveSelf());
    Tap("Tab");
    EXPECT_TRUE(ui->isPhoneOpen) << "the next Tab opens it";
    EXPECT_EQ(opens, 3);
}

// In real time the caption fades in over the first 3 s and the picture over the next 3 s, so both
// are full after 6.1 s. The popup then stays until 2 s of game time have passed.
TEST_F(HudRoot, WastedFadesInUnscaledThenHidesAfterTwoSecondsOfGameTime) {
    UIPopupWasted* popup = hud->uIPopupWasted.Get();
    engine::Text* caption = popup->wasted.Get();
    engine::Image* picture = popup->showImage.Get();
    hud->ShowPopupDeath();
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    engine::Time::SetTimeScale(0);  // the fades go on while paused
    StepReal(1.5f);
    EXPECT_NEAR(caption->GetAlpha(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(picture->GetAlpha(), 0);
    StepReal(1.6f);
    EXPECT_FLOAT_EQ(caption->GetAlpha(), 1);
    StepReal(3);
    EXPECT_FLOAT_EQ(picture->GetAlpha(), 1);
    StepReal(4);
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf()) << "the last 2 s are game time: stalled while paused";
    engine::Time::SetTimeScale(1);
    StepReal(1.9f);
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    StepReal(0.2f);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    // Both fades are reset on hiding, so the next death starts from transparent again.
    EXPECT_FLOAT_EQ(caption->GetAlpha(), 0);
    EXPECT_FLOAT_EQ(picture->GetAlpha(), 0);
}

// The check for repeated ids runs when a table is loaded. The first table was still empty when it
// was created, so the filled one is instantiated as a copy to trigger the warning.
TEST_F(HudRoot, RepeatedCommandIdsWarnAndTheFirstWins) {
    ClearLog();
    GameObject* first = CreateObject("First");
    GameObject* second = CreateObject("Second");
    auto* table = CreateObject("Table")->AddComponent<UICommandManager>();
    EXPECT_FALSE(Logged("repeats"));
    table->controlUIs = {MapObject{"uiPlayer", first}, MapObject{"uiPlayer", second}};
    GameObject* loaded = engine::Instantiate(table->GetGameObject());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(Logged("repeats the id 'uiPlayer'"));
    loaded->GetComponent<UICommandManager>()->ActiveObject("uiPlayer", false);
    // The copy's rows still point at the two objects outside it, so its command acts on the
    // original "First" and leaves "Second" alone.
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
}

}  // namespace
