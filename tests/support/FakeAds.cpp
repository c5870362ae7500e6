/*
 * Defines the test ads component's engine type, with an empty body.
 */
#include "tests/support/FakeAds.h"

GT_DEFINE_TYPE(gridtown::testing::FakeAds, "test.FakeAds") {}
