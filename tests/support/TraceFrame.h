#pragma once
// One frame of the game's frame trace, read back for scenario assertions. Header only: the
// tests that use it link the player library that writes the trace.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "game/player/FrameTrace.h"

namespace gridtown::testing {

struct TraceFrame {
    glm::vec3 position{0};
    bool grounded = false;
    std::string input;
    int vehicleId = -1;  // -1: on foot
    float speed = 0;
    int traffic = -1;  // cars in traffic; -1 without traffic
    std::string trafficID;  // the traffic model of the player's seat
    int ragdollBodies = -1;  // pool bodies in use; -1 without a body pool
    float victimHP = -1;     // the last body's pedestrian; -1 before the first
    bool victimDown = false;

    static TraceFrame Read(engine::World& world) { return FromSample(FrameTrace::Sample(world)); }
    // From a sample the caller already took: a whole-trace sample is costly in the city.
    static TraceFrame FromSample(const engine::Value& v) {
        TraceFrame f;
        if (const engine::Value* p = v.Find("position"); p && p->IsArray())
            f.position = glm::vec3(p->At(0).AsDouble(), p->At(1).AsDouble(), p->At(2).AsDouble());
        if (const engine::Value* g = v.Find("grounded")) f.grounded = g->IsBool() && g->AsBool();
        if (const engine::Value* i = v.Find("input"); i && i->IsString()) f.input = i->AsString();
        if (const engine::Value* id = v.Find("vehicle"); id && !id->IsNull()) f.vehicleId = int(id->AsDouble());
        if (const engine::Value* s = v.Find("speed"); s && !s->IsNull()) f.speed = float(s->AsDouble());
        if (const engine::Value* t = v.Find("traffic"); t && !t->IsNull()) f.traffic = int(t->AsDouble());
        if (const engine::Value* t = v.Find("trafficID"); t && t->IsString()) f.trafficID = t->AsString();
        if (const engine::Value* b = v.Find("ragdollBodies"); b && !b->IsNull()) f.ragdollBodies = int(b->AsDouble());
        if (const engine::Value* h = v.Find("ragdollVictimHP"); h && !h->IsNull()) f.victimHP = float(h->AsDouble());
        if (const engine::Value* d = v.Find("ragdollVictimDown")) f.victimDown = d->IsBool() && d->AsBool();
        return f;
    }
};

}  // namespace gridtown::testing
