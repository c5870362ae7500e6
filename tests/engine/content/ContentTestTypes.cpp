/*
 * Binds the JSON keys of fixture content to the members of the test types. A key in a file must
 * match a string given here, and the member's type decides which values it accepts. Members left
 * out, such as counters, cannot be set from content.
 */
#include "ContentTestTypes.h"

namespace contenttest {

GT_DEFINE_TYPE(TestWeapon, "TestWeapon") {
    t.Field("displayName", &TestWeapon::displayName).Field("damage", &TestWeapon::damage);
}
GT_DEFINE_TYPE(TestArsenal, "TestArsenal") {
    t.Field("weapons", &TestArsenal::weapons)
        .Field("favourite", &TestArsenal::favourite)
        .Field("pickup", &TestArsenal::pickup);
}
GT_DEFINE_TYPE(TestLink, "TestLink") {
    t.Field("next", &TestLink::next);
}
GT_DEFINE_TYPE(TestOrder, "TestOrder") {
    t.Field("delay", &TestOrder::delay);
}
GT_DEFINE_TYPE(TestGoTo, "TestGoTo") {
    t.Field("to", &TestGoTo::to);
}
GT_DEFINE_TYPE(TestHonk, "TestHonk") {
    t.Field("times", &TestHonk::times);
}
// The members Awake writes are not bound, so they show what happened at run time and not what a
// file says.
GT_DEFINE_TYPE(TestMover, "TestMover") {
    t.Field("speed", &TestMover::speed)
        .Field("lane", &TestMover::lane)
        .Field("label", &TestMover::label)
        .Field("target", &TestMover::target)
        .Field("buddy", &TestMover::buddy)
        .Field("anchor", &TestMover::anchor)
        .Field("arsenal", &TestMover::arsenal)
        .Field("spawn", &TestMover::spawn)
        .Field("orders", &TestMover::orders);
}
GT_DEFINE_TYPE(TestWheel, "TestWheel") {
    t.Field("radius", &TestWheel::radius).Field("car", &TestWheel::car);
}
// It binds no fields, but the definition makes the name known, so content naming it is told it is
// abstract, not unknown.
GT_DEFINE_TYPE(TestPart, "TestPart") {}

}  // namespace contenttest
