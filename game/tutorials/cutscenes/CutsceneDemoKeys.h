#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Developer keys of the CutsceneDemo boot scene, in the city while the tutorial is unfinished:
// 1-3 play the three cutscenes with their subtitles, Space jumps to the end of the line, 4 shows
// a timed log.
class CutsceneDemoKeys : public engine::Component {
    GT_TYPE(CutsceneDemoKeys, engine::Component)
public:
    std::vector<std::string> sectionLogs;  // SubData addresses, by cutscene index
    std::string timedLog;

    // What the keys do, callable from tests.
    void PlaySection(int index);
    void Skip();
    void PlayTimedLog();

protected:
    void Update() override;
};
