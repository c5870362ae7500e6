#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// One streamed pedestrian: who stands for it, what it wears and where it last was. A plain value
// kept in one flat array and scanned every physics step.
struct PedestrianAgentData {
    int AgentID = 0;
    int AgentTypeID = 0;
    int InitStateID = 0;
    int LastStateID = 0;
    int PatrolPathID = 0;
    int LastMoveState = 0;
    int CrowdIndex = 0;
    glm::vec3 AgentLastPos{0};
    // All four components 0 for path records: read as the identity.
    glm::quat AgentLastRot{0, 0, 0, 0};
    bool Active = false;
};

// A record's rotation as a usable pose: an all-zero (or otherwise degenerate) quaternion is the
// identity instead of a NaN rotation.
glm::quat PedestrianRecordRotation(const glm::quat& stored);
