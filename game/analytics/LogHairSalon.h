#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class HaiSalonUIContext;

// Reports what the hair salon puts on the player (a purchase equips a style, then a colour).
class LogHairSalon : public engine::Component {
    GT_TYPE(LogHairSalon, engine::Component)
public:
    engine::Ref<HaiSalonUIContext> haiSalonUIContext;

    void OnEquipItem(const std::string& id);

protected:
    void Start() override;
    void OnDestroy() override;
};
