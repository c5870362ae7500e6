#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MapMarkingConfiguration;
class MapMarkingSystem;

// Makes its registry the one in use and initialises it from the configuration at creation.
class MapMarkingInit : public engine::Component {
    GT_TYPE(MapMarkingInit, engine::Component)
public:
    std::shared_ptr<MapMarkingConfiguration> configuration;
    engine::Ref<MapMarkingSystem> mapMarkingSystem;

protected:
    void Awake() override;
};
