// The in-game event blockers sit below this library; they read the wanted stars through this.
#include "game/framework/IngameEventHooks.h"
#include "game/npc/police/PoliceManager.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
    IngameEventHooks::starCount = [] {
        PoliceManager* police = PoliceManager::Instance();
        return police ? static_cast<int>(police->CurrentRating()) + 1 : 0;
    };
    return true;
}();

}  // namespace
