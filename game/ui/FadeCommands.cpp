/*
 * Runs the HUD's fades as commands: one reports completion when its fade is over, the other starts
 * its fade and is done.
 */
#include "game/ui/FadeCommands.h"

#include "engine/core/Log.h"
#include "game/ui/UIGamePlayManager.h"

GT_DEFINE_TYPE(FadeInCommand, "FadeInCommand") {}
GT_DEFINE_TYPE(FadeOutCommand, "FadeOutCommand") {}

namespace {
UIFade* HudFade() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    return hud ? hud->GetUIFade() : nullptr;
}
}  // namespace

void FadeInCommand::Start() {
    UIFade* fade = HudFade();
    if (!fade || !fade->imgFade) {
        GT_CLOG_WARNING("no HUD fade to run; skipping the fade");
        *isComplete_ = true;
        return;
    }
    std::shared_ptr<bool> done = isComplete_;
    fade_ = fade->FFadeIn(1, [done] { *done = true; });
    // From here IsComplete may judge by fade_, which before this point holds no running fade.
    started_ = true;
}

void FadeOutCommand::Start() {
    if (UIFade* fade = HudFade()) fade->FadeOut(1);
}
