/*
 * Gives the lesson overlay the id and rect of each listed unit when the component is enabled, and
 * takes the same ids back when it is disabled. With no overlay instance both calls do nothing, and
 * a unit without a rect is not registered.
 */
#include "game/tutorials/overlay/TutorialUIHealper.h"

#include "engine/ui/RectTransform.h"
#include "game/tutorials/overlay/TutorialSystem.h"

GT_DEFINE_TYPE(TutorialUIHealper::Unit, "TutorialUIHealper.Unit") {
    t.Field("id", &TutorialUIHealper::Unit::id).Field("rectTransform", &TutorialUIHealper::Unit::rectTransform);
}

GT_DEFINE_TYPE(TutorialUIHealper, "TutorialUIHealper") { t.Field("units", &TutorialUIHealper::units); }

void TutorialUIHealper::OnEnable() {
    TutorialSystem* overlay = TutorialSystem::Instance();
    if (!overlay) return;
    for (const Unit& u : units)
        if (u.rectTransform) overlay->RegisterElement(u.id, u.rectTransform.Get());
}

void TutorialUIHealper::OnDisable() {
    TutorialSystem* overlay = TutorialSystem::Instance();
    if (!overlay) return;
    for (const Unit& u : units) overlay->UnregisterElement(u.id, u.rectTransform.Get());
}
