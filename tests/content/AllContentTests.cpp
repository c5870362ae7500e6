/*
 * Runs the engine's content check and lists each error it returns on its own line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentCheck.h"

TEST(AllContent, EveryFileUnderContentLoads) {
    std::vector<std::string> errors = engine::CheckAllContent();
    std::string joined;
    for (const auto& e : errors) joined += e + "\n";
    EXPECT_TRUE(errors.empty()) << joined;
}
