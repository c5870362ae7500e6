#pragma once
#include "engine/core/Event.h"

// The police manager's announcements to the minimap's hotspot marker.
class HotspotMinimapEvent {
public:
    static inline engine::Event<float> OnRadiusUpdated;

    static void NotifyRadiusUpdate(float radius) { OnRadiusUpdated.Raise(radius); }
};
