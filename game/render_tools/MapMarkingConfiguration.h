#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "game/render_tools/IMapMarking.h"

// Capacity, expiry interval and one row per mark type for the views.
class MapMarkingConfiguration : public engine::Asset {
    GT_TYPE(MapMarkingConfiguration, engine::Asset)
public:
    struct MarkPoint {
        GT_RECORD(MarkPoint)
    public:
        int32_t type = 0;
        std::string generateId;
        bool enableMinimap = false;
        std::string minimapIcon;  // sprite address
        bool minimapShowOnBorder = false;
        bool enableHUD = false;
        std::string hudIcon;
        bool hudShowOffScreen = false;
        bool hudShowDistance = false;
        bool hudScaleWithDistance = false;
        glm::vec2 hudSize{0};
        glm::vec2 hudDistance{0};
        bool enable3D = false;
        engine::TemplateRef object3DTemplate;
        float height3D = 0;
    };

    std::vector<MarkPoint> points;
    int32_t maxTrackPoint = 0;
    float detectInterval = 0;
    int32_t maxMinimapPoint = 0;
    int32_t minimapUIRadius = 0;
    int32_t maxHUDPoint = 0;
    int32_t max3DPoint = 0;

    // A view's read buffer of maxMinimapPoint marks; empty, with an error naming the view, when the
    // capacity is not positive.
    void SizeMarkBuffer(std::vector<IMapMarking::MarkPoint>& buffer, const engine::Component& view) const;
};
