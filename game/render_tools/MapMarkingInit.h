#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MapMarkingConfiguration;
class MapMarkingSystem;
class MapMarkingMinimapv2;
class MapMarkingHUD;
class MapMarking3D;

// Makes its registry the one in use and initialises it, then the views it is given, from the
// configuration at creation.
class MapMarkingInit : public engine::Component {
    GT_TYPE(MapMarkingInit, engine::Component)
public:
    std::shared_ptr<MapMarkingConfiguration> configuration;
    engine::Ref<MapMarkingSystem> mapMarkingSystem;
    // The views it initialises; any may be left empty.
    engine::Ref<MapMarkingMinimapv2> minimapv2;
    engine::Ref<MapMarkingHUD> markHud;
    engine::Ref<MapMarking3D> mark3D;

protected:
    void Awake() override;
};
