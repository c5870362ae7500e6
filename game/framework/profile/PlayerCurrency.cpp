/*
 * Names the two stored fields of a currency balance, spelling included.
 */
#include "game/framework/profile/PlayerCurrency.h"

GT_DEFINE_TYPE(PlayerCurrency, "PlayerCurrency") {
    t.Field("Id", &PlayerCurrency::Id).Field("Ammount", &PlayerCurrency::Ammount);
}
