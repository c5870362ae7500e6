#pragma once
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/core/World.h"

// `--trace FILE`: one JSON object per frame, one line each, written at the end of the frame:
//   {"frame":N,"time":s,"scenes":[..],"character":id|null,"position":[x,y,z]|null,
//    "grounded":b|null,"health":hp|null,"input":"CHARACTER"|null,"weapon":id|null,
//    "vehicle":id|null,"speed":m/s|null,"magazine":n|null,"reserve":n|null,
//    ...values added with AddValue}
// Scenario tests and benchmarks read it.
class FrameTrace : public engine::WorldSystem {
public:
    using ValueSource = std::function<engine::Value()>;

    // Later subsystems add their own members (seated vehicle, wanted rating, mission); a key
    // added again replaces the earlier source.
    static void AddValue(const std::string& key, ValueSource source);
    static void RemoveValue(const std::string& key);

    // False (and a log line) when the file cannot be opened.
    bool Open(const std::string& path);
    const std::string& Path() const { return path_; }
    // This frame's object.
    static engine::Value Sample(engine::World& world);

    void OnFrameEnd() override;

private:
    struct Source {
        std::string key;
        ValueSource fn;
    };
    static std::vector<Source>& Sources();

    std::ofstream out_;
    std::string path_;
};

// Adds the trace to the world; null (logged) when the file cannot be written.
FrameTrace* InstallFrameTrace(engine::World& world, const std::string& path);
