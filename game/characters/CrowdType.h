#pragma once

// The crowd group a pedestrian belongs to; it picks the crowd idle clips.
enum class CrowdType : int { RANDOM = 0, TALKING_GROUP = 1, BODY_GUARD = 2 };
