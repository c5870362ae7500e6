/*
 * Binds the physics settings, their materials and their layer pairs to named content fields, so
 * that the engine's type system can read and write them.
 */
#include "engine/physics/PhysicsSettings.h"

namespace engine {

GT_DEFINE_TYPE(PhysicsMaterial, "PhysicsMaterial") {
    t.Field("name", &PhysicsMaterial::name);
    t.Field("dynamicFriction", &PhysicsMaterial::dynamicFriction);
    t.Field("staticFriction", &PhysicsMaterial::staticFriction);
    t.Field("bounciness", &PhysicsMaterial::bounciness);
}

// Holds layer names, not numbers; PhysicsWorld::ApplySettings looks them up and skips a pair with
// an unknown name.
GT_DEFINE_TYPE(LayerPair, "LayerPair") {
    t.Field("a", &LayerPair::a);
    t.Field("b", &LayerPair::b);
}

GT_DEFINE_TYPE(PhysicsSettings, "PhysicsSettings") {
    t.Field("gravity", &PhysicsSettings::gravity);
    t.Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
    t.Field("defaultContactOffset", &PhysicsSettings::defaultContactOffset);
    t.Field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs);
    t.Field("materials", &PhysicsSettings::materials);
}

}  // namespace engine
