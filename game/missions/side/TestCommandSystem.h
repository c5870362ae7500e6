#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "game/missions/side/DataOfMission.h"

// Developer aid: offers and starts the taxi mission of one mission asset, to try the scripted
// passenger sequences; no game code calls it.
class TestCommandSystem : public engine::Component {
    GT_TYPE(TestCommandSystem, engine::Component)
public:
    std::shared_ptr<MissionCore::DataOfMission> mission;

    void TestTaxiMission();
};
