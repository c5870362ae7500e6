#pragma once
#include "engine/core/Component.h"

// The agent type number of a pooled pedestrian or officer, written when it is placed.
class FriendlyFireTag : public engine::Component {
    GT_TYPE(FriendlyFireTag, engine::Component)
public:
    int tagId = 0;

    int TagId() const { return tagId; }
    void SetTag(int value) { tagId = value; }
};
