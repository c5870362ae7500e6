#pragma once
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/framework/travel/TaxiPointController.h"

// The taxi stands' numbered points. Travel moves the registry's local character, so it follows
// the player across respawns.
class TaxiModuleManager : public engine::Component {
    GT_TYPE(TaxiModuleManager, engine::Component)
public:
    static TaxiModuleManager* Instance();

    std::vector<engine::Ref<TaxiPointController>> listLocationOnMap;
    // Copied from listLocationOnMap at start.
    std::vector<engine::Ref<TaxiPointController>> ListLocationOnMap;
    std::map<int, glm::vec3> listLocation;
    engine::Event<int> OnFastTravel;

    const std::vector<engine::Ref<TaxiPointController>>& GetTaxiPoints() const { return ListLocationOnMap; }

protected:
    void Start() override;

private:
    // Keeps the character's height; an unknown number moves nobody.
    void Travel(int n);
};
