/*
 * Fills and shows the win and fail tables and turns their buttons into mission registrations. The
 * context subscribes to the tables' events in Start; SetTableWin and SetTableFail wire the buttons
 * and show a table. A click raises the table's event, and the context answers by hiding both
 * tables and raising OnClosed, after which Restart registers the previous mission again, NextLevel
 * the one after it, and Quit does nothing more. The context stores no mission of its own: it asks
 * the service for the previous id at each click.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/missions/story/modules/CaculatePointStun.h"
#include "game/missions/story/modules/ModuleTexts.h"
#include "game/missions/story/modules/Setting.h"
#include "game/missions/story/modules/TableEndStuntContext.h"
#include "game/missions/story/modules/TableFailStunt.h"
#include "game/missions/story/modules/TableWinStunt.h"

GT_DEFINE_TYPE(TableWinStunt, "TableWinStunt") {
    t.Field("BtnRestart", &TableWinStunt::BtnRestart)
        .Field("BtnNext", &TableWinStunt::BtnNext)
        .Field("BtnNextStep", &TableWinStunt::BtnNextStep)
        .Field("FirstStep", &TableWinStunt::FirstStep)
        .Field("SecondStep", &TableWinStunt::SecondStep)
        .Field("ImgStars", &TableWinStunt::ImgStars)
        .Field("txtRcdTime", &TableWinStunt::txtRcdTime)
        .Field("txtScore", &TableWinStunt::txtScore)
        .Field("txtCoin", &TableWinStunt::txtCoin)
        .Field("rcdtime", &TableWinStunt::rcdtime)
        .Field("score", &TableWinStunt::score);
}
GT_DEFINE_TYPE(TableFailStunt, "TableFailStunt") {
    t.Field("BtnQuit", &TableFailStunt::BtnQuit).Field("BtnRestart", &TableFailStunt::BtnRestart);
}
GT_DEFINE_TYPE(CaculatePointStun, "CaculatePointStun") {
    t.Field("nearMissBonus", &CaculatePointStun::nearMissBonus)
        .Field("PointGroundLast", &CaculatePointStun::PointGroundLast)
        .Field("timeFly", &CaculatePointStun::timeFly)
        .Field("maxTimeFly", &CaculatePointStun::maxTimeFly)
        .Field("maxDistanceOnAir", &CaculatePointStun::maxDistanceOnAir);
}
GT_DEFINE_TYPE(Setting, "Setting") {
    t.Field("MainScene", &Setting::MainScene)
        .Field("GameplayScene", &Setting::GameplayScene)
        .Field("TrafficOffline", &Setting::TrafficOffline);
}
GT_DEFINE_TYPE(TableEndStuntContext, "TableEndStuntContext") {
    t.Field("tableWin", &TableEndStuntContext::tableWin)
        .Field("tableFail", &TableEndStuntContext::tableFail)
        .Field("caculatePoint", &TableEndStuntContext::caculatePoint)
        .Field("setting", &TableEndStuntContext::setting);
}

CaculatePointStun* CaculatePointStun::Instance() { return engine::SceneSingleton<CaculatePointStun>::Instance(); }

void CaculatePointStun::UpdateCollisionPoint(float force) {
    // Keeps the largest force reported so far; a smaller or equal one changes nothing.
    if (force > forceCollision) forceCollision = force;
}

void TableWinStunt::Start() { Wire(); }

void TableWinStunt::Wire() {
    // Runs from Start and again at each showing, so without the flag a button would collect
    // listeners and one click would raise its event several times.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = BtnRestart.Get()) b->onClick.AddListener(this, [this] { RestartEvt.Raise(); });
    if (engine::Button* b = BtnNext.Get()) b->onClick.AddListener(this, [this] { NextEvt.Raise(); });
    if (engine::Button* b = BtnNextStep.Get())
        b->onClick.AddListener(this, [this] {
            // Moves on inside the table, from the first panel to the second; no event is raised,
            // so the context does not hear of it.
            if (engine::GameObject* first = FirstStep.Get()) first->SetActive(false);
            if (engine::GameObject* second = SecondStep.Get()) second->SetActive(true);
        });
}

void TableWinStunt::OnDestroy() {
    RestartEvt.Clear();
    NextEvt.Clear();
}

void TableWinStunt::Init(bool isQuest, float dataStar, float dataTime, float dataCoin, float dataScore) {
    GT_CLOG_ERROR("In Init:");
    // The fraction is cut, not rounded: 12.9 becomes 12. Negative and non-number input has already
    // become 0.
    Coin = static_cast<int>(std::trunc(ModuleTexts::NonNegative(dataCoin)));
    countStar = ModuleTexts::NonNegative(dataStar);
    inputRcdTime = ModuleTexts::NonNegative(dataTime);
    inputScore = std::trunc(ModuleTexts::NonNegative(dataScore));
    if (engine::Text* time = txtRcdTime.Get()) {
        time->GetGameObject().SetActive(isQuest);
        // Filled even while hidden, so showing it later shows the right time.
        time->SetText("Recorder time: " + ModuleTexts::MinutesSeconds(inputRcdTime));
    }
    if (engine::Text* s = txtScore.Get()) s->SetText("Score: " + ModuleTexts::General(inputScore));
    // r is what is left to hand out. With 2.5 stars and four images the fills are 1, 1, 0.5 and 0.
    // Any remainder below 1 gives half a star, so 2.1 looks the same as 2.5.
    float r = countStar;
    for (const auto& ref : ImgStars) {
        engine::Image* star = ref.Get();
        float fill = 0;
        if (r >= 1) {
            fill = 1;
            r -= 1;
        } else if (r > 0) {
            fill = 0.5f;
            r = 0;
        }
        // An unset image still uses up its share of r, so the stars after it keep the fill that
        // belongs to their place in the list.
        if (star) star->fillAmount = fill;
    }
    if (engine::Text* c = txtCoin.Get()) c->SetText(std::to_string(Coin));
    if (engine::GameObject* first = FirstStep.Get()) first->SetActive(true);
}

void TableFailStunt::Start() { Wire(); }

void TableFailStunt::Wire() {
    // The same once-only rule as in the win table, since Start and SetTableFail both call this.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = BtnQuit.Get()) b->onClick.AddListener(this, [this] { QuitEvt.Raise(); });
    if (engine::Button* b = BtnRestart.Get()) b->onClick.AddListener(this, [this] { RestartEvt.Raise(); });
}

void TableEndStuntContext::Start() {
    // Either table may be unset; the other still gets its handlers.
    if (TableWinStunt* win = tableWin.Get()) {
        win->RestartEvt.Add(this, [this] { Restart(); });
        win->NextEvt.Add(this, [this] { NextLevel(); });
    }
    if (TableFailStunt* fail = tableFail.Get()) {
        fail->QuitEvt.Add(this, [this] { Quit(); });
        fail->RestartEvt.Add(this, [this] { Restart(); });
    }
}

void TableEndStuntContext::SetTableWin(bool isQuest, float countStar, float coin, float datatime) {
    TableWinStunt* win = tableWin.Get();
    GT_CFAIL_IF(!win, "no win table");
    // A table shown for the first time starts only next frame; its buttons work at once.
    win->Wire();
    // Init takes the time before the coins, the reverse of this method's parameters, and both are
    // floats, so a swap would compile unnoticed. The score passed is 0. The texts are filled
    // before the table is activated, so old values do not show.
    win->Init(isQuest, countStar, datatime, coin, 0);
    win->GetGameObject().SetActive(true);
}

void TableEndStuntContext::SetTableFail() {
    TableFailStunt* fail = tableFail.Get();
    GT_CFAIL_IF(!fail, "no fail table");
    fail->Wire();
    fail->GetGameObject().SetActive(true);
}

void TableEndStuntContext::HideTables() {
    if (TableWinStunt* win = tableWin.Get()) win->GetGameObject().SetActive(false);
    if (TableFailStunt* fail = tableFail.Get()) fail->GetGameObject().SetActive(false);
}

bool TableEndStuntContext::IsShowing() const {
    const TableWinStunt* win = tableWin.Get();
    const TableFailStunt* fail = tableFail.Get();
    return (win && win->GetGameObject().ActiveSelf()) || (fail && fail->GetGameObject().ActiveSelf());
}

// The button handlers call this before anything else, so the tables close even when no mission can
// be registered afterwards. Hiding comes before the event, so listeners are told once the tables
// are down.
void TableEndStuntContext::Answered() {
    HideTables();
    OnClosed.Raise();
}

bool TableEndStuntContext::Restart() {
    Answered();
    MissionSystem* service = StoryService::Find();
    // Without a service the id stays empty, and the check below returns before the service is
    // used.
    const std::string id = service ? service->GetPreviousMissionId() : std::string();
    if (!service || !service->TryGetMissionById(id)) {
        GT_CLOG_INFO("mission '" << id << "' has no record to restart; the table closes");
        return false;
    }
    return service->RegisterMission(id);
}

bool TableEndStuntContext::NextLevel() {
    Answered();
    MissionSystem* service = StoryService::Find();
    GT_CFAIL_IF_V(!service, false, "no story mission service for the next mission");
    const std::string previous = service->GetPreviousMissionId();
    // A completed mission has left the id lookup, so its type is read from the full list.
    const Mission* last = nullptr;
    // The loop does not stop at a match, so the last one counts if an id occurs twice.
    for (const auto& m : service->GetListMision())
        if (m && m->Id == previous) last = m.get();
    if (!last) {
        GT_CLOG_INFO("no last mission '" << previous << "'; the table closes");
        return false;
    }
    const std::vector<Mission*> list = service->TryGetListMissionByType(last->MissionType);
    // The list size stands for "not found", which is possible because the previous mission need
    // not be in this list.
    size_t at = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Id == previous) at = i;
    // With three missions, index 0 leads to 1, while index 2 gives 3, which is not below 3, so it
    // wraps to 0. Not found means at is 3, and 4 also falls back to 0. A list holding just the
    // previous mission yields that same mission again.
    const Mission* next = list.empty() ? nullptr : list[at + 1 < list.size() ? at + 1 : 0];
    if (!next || !service->RegisterMission(next->Id)) {
        GT_CLOG_INFO("no mission to go on to after '" << previous << "'; the table closes");
        return false;
    }
    return true;
}

void TableEndStuntContext::Quit() { Answered(); }
