#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/activity/GameActivityTracker.h"

class UINavigationInfo;

// Reports the navigation screen's panels and fast travel and the end of each destination intro,
// for the destinations its table names.
class LogNavigation : public engine::Component {
    GT_TYPE(LogNavigation, engine::Component)
public:
    struct Mapping {
        GT_RECORD(Mapping)
    public:
        std::string id;  // a destination id of the navigation data
        Activity_NavigationUI::Id IdMap = Activity_NavigationUI::NIGHT_CLUB;
    };
    engine::Ref<UINavigationInfo> navigationInfo;
    std::vector<Mapping> mappings;

    // The first entry for the destination; false (and the night club) without one.
    bool TryGetIdMapping(const std::string& id, Activity_NavigationUI::Id& place) const;

    void OnOpenPanel(const std::string& id);
    void OnStopIntro(const std::string& id);
    void OnFastTravel(const std::string& id);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Send(const std::string& id, Activity_NavigationUI::Action action) const;
};
