#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

enum class HitPart : int { BODY = 1, HEAD = 2 };

// A hittable zone of a range target: which target it belongs to and what part it is.
class HitDetector : public engine::Component {
    GT_TYPE(HitDetector, engine::Component)
public:
    engine::Ref<engine::GameObject> hitHost;
    ::HitPart part = ::HitPart::BODY;

    engine::GameObject* HitHost() const { return hitHost.Get(); }
    void SetHitHost(engine::GameObject* host) { hitHost = host; }
    ::HitPart Part() const { return part; }
    void SetPart(::HitPart p) { part = p; }
    // 2 for the head, 1 for anything else.
    int GetHitBonus() const { return part == ::HitPart::HEAD ? 2 : 1; }
};
