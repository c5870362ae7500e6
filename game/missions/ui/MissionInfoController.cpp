/*
 * Fills, shows and hides a notice box made of an image, a title and a description. Callers get the
 * scene's box from Instance(), and any part that is not bound is skipped.
 */
#include "game/missions/ui/MissionInfoController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

GT_DEFINE_TYPE(MissionInfoController, "MissionInfoController") {
    t.Field("m_Image", &MissionInfoController::m_Image)
        .Field("m_Title", &MissionInfoController::m_Title)
        .Field("m_Description", &MissionInfoController::m_Description);
}

MissionInfoController* MissionInfoController::Instance() {
    return engine::SceneSingleton<MissionInfoController>::Instance();
}

namespace {
// Switches the part's whole GameObject, so anything else on that object goes with it. Taking a
// Component lets the image and the texts share this helper.
void SetShown(engine::Component* part, bool on) {
    if (!part) return;
    engine::GameObject& go = part->GetGameObject();
    if (go.ActiveSelf() != on) go.SetActive(on);
}
}  // namespace

// The box begins hidden; a TurnOnInfo made before Start is undone here.
void MissionInfoController::Start() { TurnOffInfo(); }

void MissionInfoController::TurnOnInfo() {
    SetShown(m_Image.Get(), true);
    SetShown(m_Title.Get(), true);
    SetShown(m_Description.Get(), true);
}

void MissionInfoController::TurnOffInfo() {
    SetShown(m_Image.Get(), false);
    SetShown(m_Title.Get(), false);
    SetShown(m_Description.Get(), false);
}

void MissionInfoController::ChangeCurrentInfor(const std::string& valueTitle, const std::string& valueDescription) {
    if (engine::Text* t = m_Title.Get()) t->SetText(valueTitle);
    if (engine::Text* d = m_Description.Get()) d->SetText(valueDescription);
}

bool MissionInfoController::IsShown() const {
    // The title stands for the whole box, so without one this reports false even if the other
    // parts are on.
    const engine::Text* t = m_Title.Get();
    return t && t->GetGameObject().ActiveSelf();
}
