#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace gridtown {

struct Options {
    bool headless = false;
    int64_t frames = -1;  // run until quit
    uint64_t seed = 1;
    std::string dataDir;
    std::string contentDir;
    std::string inputFile;
    std::string traceFile;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool stats = false;
    bool help = false;
    bool devTools = false;
    std::string bootScene = "Boot";
    std::string services = "fallback";
    bool skipTutorial = false;  // --tutorial skip
    // --clock: the wall clock starts here and runs on with frame time.
    bool hasClock = false;
    engine::LocalDateTime clockStart;
};

bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();

}  // namespace gridtown
