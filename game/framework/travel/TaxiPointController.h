#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

// One numbered point of the taxi-stand network.
class TaxiPointController : public engine::Component {
    GT_TYPE(TaxiPointController, engine::Component)
public:
    int PointId() const { return pointId_; }
    void SetId(int id) { pointId_ = id; }
    glm::vec3 PointPos() const;

private:
    int pointId_ = 0;
};
