/*
 * Runs the lesson screen from choosing a lesson and weapon to starting the challenge. Picking a
 * lesson resets the weapon choice, fills in the texts and rebuilds a strip of weapon cards, which
 * the arrows shift by one weapon at a time. Buying takes the ticket price, closes the screen and
 * fades; the fade's callback hands the choice to the challenge handler and plays the intro, whose
 * end starts the game. The selected lesson, selected weapon and start index are shared by all
 * these steps, and the start index has to stay within the current lesson's weapon list.
 */
#include "game/minigames/shooting_range/ShootingLessonUI.h"

#include <cmath>
#include <cstdio>

#include "engine/cinema/BlendDefinition.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/framework/CameraManager.h"
#include "game/framework/UIEvent.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/PlayerProfile.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/minigames/shooting_range/LessonItem.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"
#include "game/minigames/shooting_range/ShootingChallengeUIEvent.h"
#include "game/minigames/shooting_range/ShootingLessonLibrary.h"
#include "game/minigames/shooting_range/TextUI.h"
#include "game/minigames/shooting_range/WeaponItem.h"
#include "game/ui/ButtonSection.h"
#include "game/ui/UIGamePlayManager.h"

GT_DEFINE_TYPE(ShootingLessonUI, "ShootingLessonUI") {
    using L = ShootingLessonUI;
    t.Field("lessonTemplate", &L::lessonTemplate)
        .Field("lessonParent", &L::lessonParent)
        .Field("weaponTemplate", &L::weaponTemplate)
        .Field("weaponParent", &L::weaponParent)
        .Field("ammoText", &L::ammoText)
        .Field("timeText", &L::timeText)
        .Field("priceText", &L::priceText)
        .Field("rewards", &L::rewards)
        .Field("buyButton", &L::buyButton)
        .Field("backButton", &L::backButton)
        .Field("prevButton", &L::prevButton)
        .Field("nextButton", &L::nextButton)
        .Field("dataFeeder", &L::dataFeeder);
}

namespace {
// Accepts null so that widgets left unwired are skipped.
void Show(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
void ShowButton(engine::Button* button, bool shown) {
    if (button) button->GetGameObject().SetActive(shown);
}
void SetLocalShown(bool shown) {
    EntityManager* entities = EntityManager::Instance();
    if (Character* local = entities ? entities->LocalCharacter() : nullptr) local->GetGameObject().SetActive(shown);
}
template <class T>
void DestroyCards(std::vector<engine::Ref<T>>& cards) {
    // A card may already have been destroyed elsewhere, so each reference is resolved before use.
    for (auto& card : cards)
        if (T* c = card.Get()) {
            c->GetTransform().SetParent(nullptr, false);  // out of the strip now, gone at the frame's end
            engine::World::Destroy(&c->GetGameObject());
        }
    cards.clear();
}
}  // namespace

std::string ShootingLessonUI::LessonTimeText(float seconds) {
    // Minutes wrap at 60 and fractions are cut off: 125.7 seconds gives 02:05, and 3600 gives
    // 00:00.
    const int minutes = static_cast<int>(seconds / 60) % 60;
    const int rest = static_cast<int>(std::fmod(seconds, 60.0f));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, rest);
    return buf;
}

std::string ShootingLessonUI::PriceText(float price) {
    return GeneralNumberText(price);
}

void ShootingLessonUI::Awake() {
    if (engine::Button* prev = prevButton.Get()) {
        // Clearing first keeps one click from moving the strip twice should the listeners be set
        // up again.
        prev->onClick.RemoveAllListeners();
        prev->onClick.AddListener([this] { OnClickPrev(); });
    }
    if (engine::Button* next = nextButton.Get()) {
        next->onClick.RemoveAllListeners();
        next->onClick.AddListener([this] { OnClickNext(); });
    }
}

void ShootingLessonUI::InitShowLesson(const std::shared_ptr<ShootingLessonLibrary>& library, std::function<void()>) {
    startIndexWeapon = 0;
    DestroyCards(lessonItemList);
    GT_CFAIL_IF(!library || library->LessonLibrary.empty(), "no lesson to show");
    bool first = true;
    for (const auto& lesson : library->LessonLibrary) {
        engine::GameObject* card = engine::Instantiate(lessonTemplate, lessonParent.Get() ? lessonParent.Get() : &GetTransform());
        auto* item = card ? card->GetComponent<LessonItem>() : nullptr;
        // A template without the expected component is logged and its copy destroyed, so no dead
        // card stays in the strip; the other lessons still get their turn.
        if (!item) {
            GT_CLOG_ERROR("lesson card template '" << lessonTemplate.address << "' has no LessonItem");
            if (card) engine::World::Destroy(card);
            continue;
        }
        item->InitLessonItem(lesson, this, first);
        // Cleared only after a card was really made, so the first working card is the one lit,
        // even if an earlier one failed.
        first = false;
        lessonItemList.emplace_back(item);
    }
    selectedLesson = library->LessonLibrary.front();
    // Called explicitly so that the texts and weapon strip are filled without waiting for a click.
    OnLessonToggleSelected(selectedLesson);
    selectedWeapon = selectedLesson->Weapons.empty() ? nullptr : selectedLesson->Weapons.front();
    if (engine::Button* buy = buyButton.Get()) {
        // This method can run again on each opening of the screen. Without the reset, one click on
        // Buy would call it several times and could charge more than one ticket.
        buy->onClick.RemoveAllListeners();
        buy->onClick.AddListener([this] { Buy(); });
    }
    if (engine::Button* back = backButton.Get()) {
        back->onClick.RemoveAllListeners();
        back->onClick.AddListener([this] { Back(); });
    }
}

void ShootingLessonUI::OnLessonToggleSelected(const std::shared_ptr<ShootingLessonData>& lesson) {
    if (!lesson) return;
    selectedLesson = lesson;
    // The old index may lie beyond the end of the new lesson's weapon list, so it goes back to 0
    // before the strip is rebuilt.
    startIndexWeapon = 0;
    selectedWeapon = lesson->Weapons.empty() ? nullptr : lesson->Weapons.front();
    if (TextUI* t = ammoText.Get()) t->UpdateText(std::to_string(lesson->Ammo));
    if (TextUI* t = timeText.Get()) t->UpdateText(LessonTimeText(lesson->Time()));
    if (TextUI* t = priceText.Get()) t->UpdateText(PriceText(lesson->TicketPrice));
    // Rewards add up with difficulty: Medium is 1, so entries 0 and 1 are shown and entry 2 is
    // hidden.
    for (size_t i = 0; i < rewards.size(); ++i) Show(rewards[i].Get(), static_cast<int>(lesson->difficulty) >= static_cast<int>(i));
    ShowAvailableWeapons();
    ShowNavigateWeaponButton();
}

void ShootingLessonUI::ShowAvailableWeapons() {
    DestroyCards(weaponItemList);
    if (!selectedLesson) return;
    const int n = static_cast<int>(selectedLesson->Weapons.size());
    // Limits the strip to what is left after the start index. If the capacity were 3, five weapons
    // from index 2 would give min(3, 3) = 3 cards.
    const int count = std::min(n - startIndexWeapon, UIWeaponCapacity);
    engine::Transform* parent = weaponParent.Get() ? weaponParent.Get() : &GetTransform();
    // The selected weapon may be scrolled out of the strip, in which case no card is lit; the
    // group has to permit that.
    if (auto* group = parent->GetGameObject().GetComponent<engine::ToggleGroup>()) group->allowSwitchOff = true;
    for (int i = 0; i < count; ++i) {
        const auto& weapon = selectedLesson->Weapons[static_cast<size_t>(startIndexWeapon + i)];
        engine::GameObject* card = engine::Instantiate(weaponTemplate, parent);
        auto* item = card ? card->GetComponent<WeaponItem>() : nullptr;
        if (!item) {
            GT_CLOG_ERROR("weapon card template '" << weaponTemplate.address << "' has no WeaponItem");
            if (card) engine::World::Destroy(card);
            continue;
        }
        // Compares shared pointers, so the selection survives a rebuild of the cards. With nothing
        // selected, the first card in the strip is lit.
        const bool lit = selectedWeapon ? selectedWeapon == weapon : i == 0;
        item->InitWeaponItem(weapon, this, lit);
        weaponItemList.emplace_back(item);
    }
}

void ShootingLessonUI::ShowNavigateWeaponButton() {
    const int n = selectedLesson ? static_cast<int>(selectedLesson->Weapons.size()) : 0;
    // Everything fits at once, so neither arrow has anything to scroll to.
    if (n <= UIWeaponCapacity) {
        ShowButton(prevButton.Get(), false);
        ShowButton(nextButton.Get(), false);
        return;
    }
    // Next shows while weapons remain past the right edge, Prev once the strip has moved. With
    // five weapons and a capacity of 3, index 0 shows Next only, 1 shows both and 2 shows Prev
    // only.
    ShowButton(nextButton.Get(), n - startIndexWeapon > UIWeaponCapacity);
    ShowButton(prevButton.Get(), startIndexWeapon >= 1 && startIndexWeapon <= n - UIWeaponCapacity);
}

void ShootingLessonUI::OnClickPrev() {
    if (startIndexWeapon <= 0) return;
    --startIndexWeapon;
    ShowAvailableWeapons();
    ShowNavigateWeaponButton();
}

void ShootingLessonUI::OnClickNext() {
    const int n = selectedLesson ? static_cast<int>(selectedLesson->Weapons.size()) : 0;
    // Keeps the last page full: with five weapons and a capacity of 3 the index stops at 2. With
    // fewer weapons than the capacity the limit is negative, so the click does nothing.
    if (startIndexWeapon >= n - UIWeaponCapacity) return;
    ++startIndexWeapon;
    ShowAvailableWeapons();
    ShowNavigateWeaponButton();
}

void ShootingLessonUI::ValidateToggle() {
    StartRoutine(ValidateToggleIE());
}

engine::Routine ShootingLessonUI::ValidateToggleIE() {
    // Waits a frame so that a toggle change in progress can finish; checked at once, a switch from
    // one card to another could look like none being on.
    co_await engine::WaitForFrame();
    for (const auto& card : weaponItemList)
        if (WeaponItem* item = card.Get(); item && item->Toggle() && item->Toggle()->IsOn()) co_return;
    // No card is lit, so the selected weapon's card is switched back on. If that weapon is
    // scrolled out of the strip, nothing changes.
    for (const auto& card : weaponItemList)
        if (WeaponItem* item = card.Get(); item && item->weaponWholeData == selectedWeapon && item->Toggle()) {
            item->Toggle()->SetIsOn(true);
            co_return;
        }
}

void ShootingLessonUI::ResetLessonUI() {
    for (auto& card : lessonItemList)
        if (LessonItem* c = card.Get()) engine::World::Destroy(&c->GetGameObject());
}

void ShootingLessonUI::Buy() {
    GT_CFAIL_IF(!selectedLesson, "no lesson selected");
    ProgressManager* progress = ProgressManager::Instance();
    const PlayerCurrency* coins = progress ? progress->CurrentProfile().GetCurrency("COIN_TYPE") : nullptr;
    // A missing profile entry counts as an empty purse. A balance equal to the price is enough:
    // 100 coins buy a ticket of 100.
    const float balance = coins ? coins->Ammount : 0.0f;
    if (!progress || balance < selectedLesson->TicketPrice) {
        if (UIEvent::OnMessagePopup.Count() > 0) UIEvent::OnMessagePopup.Raise(kNoMoney);
        return;
    }
    // The price is taken only after the balance check and before the screen closes, so a refused
    // purchase changes nothing.
    progress->UpdateCurrency("COIN_TYPE", -selectedLesson->TicketPrice);
    ShootingChallengeUIEvent::EnableLesson.Raise(false);
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->SetBlendMode(engine::BlendDefinition(engine::BlendStyle::Cut, 0));
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (hud) hud->EnableGameplayUI(false);
    // The fade may outlast this screen, so the callback holds a Ref and tests it instead of
    // capturing this.
    engine::Ref<ShootingLessonUI> self(this);
    auto after = [self] {
        if (self) self->AfterFade();
    };
    if (hud)
        hud->Fade(after);
    else
        after();
}

void ShootingLessonUI::AfterFade() {
    ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance();
    GT_CFAIL_IF(!handler, "no range handler; the ticket bought nothing");
    // The choice must reach the handler before the intro, because IntroEnded calls InitGame
    // without passing any lesson.
    handler->SetLessonData(selectedLesson, selectedWeapon);
    engine::GameObject* intro = dataFeeder.Get();
    engine::Ref<ShootingLessonUI> self(this);
    auto ended = [self] {
        if (self) self->IntroEnded();
    };
    // A true result means the intro has taken over and will call ended itself. Going on regardless
    // would start the game twice.
    if (intro && playIntro && playIntro(intro, ended)) return;
    GT_CLOG_WARNING("no range intro; the challenge starts at once");
    IntroEnded();
}

void ShootingLessonUI::IntroEnded() {
    // Buying leaves the city character hidden for the game, whereas Back shows it again.
    SetLocalShown(false);
    ShootingChallengeUIEvent::EnableControl.Raise(true);
    if (ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance()) handler->InitGame(true);
}

void ShootingLessonUI::Back() {
    // Undoes what the walk-in trigger did: input rig off, lesson screen off, city character
    // visible. No coins are involved, as only Buy charges.
    ShootingChallengeUIEvent::EnableInputRig.Raise(false);
    ShootingChallengeUIEvent::EnableLesson.Raise(false);
    SetLocalShown(true);
}
