/*
 * Turns the command line into an Options struct, one argument at a time from left to right.
 * ParseOptions compares each argument with the known names, pulls in a following value where one
 * is needed, and checks it before moving on. The first problem ends the parse with false and a
 * message in error, and fields set by earlier arguments keep their new values. Options that are
 * not given keep whatever out held on entry, so the defaults come from the struct's own
 * initialisers.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace gridtown {

namespace {
// Accepts the text only if all of it is one number of T's type. "12" passes, while "12x" fails
// because parsing stops before the x, and empty text or a value too large for T fails through ec.
// Leading spaces and a plus sign are refused as well, and so is a minus sign when T is unsigned.
// Don't read out after a failure: "12x" has already stored 12 in it.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// Returns a string literal, so the pointer stays valid for the whole run and must not be freed.
// The defaults quoted in it are typed by hand and have to be kept in step with the initialisers in
// Options.
const char* UsageText() {
    return "usage: gridtown [options]\n"
           "  --headless          run without a window, sound or frame pacing\n"
           "  --width N, --height N   window size in pixels (default 1280x720)\n"
           "  --fullscreen, --windowed, --no-vsync\n"
           "  --screenshot FILE   render frame N (--frames N) offscreen, write it as PNG and exit\n"
           "  --frames N          stop after N frames\n"
           "  --seed S            seed of the game's random generator (default 1)\n"
           "  --data-dir DIR      where saves live (default $GRIDTOWN_DATA_DIR, $XDG_DATA_HOME/gridtown\n"
           "                      or ~/.local/share/gridtown)\n"
           "  --input FILE        play scripted input (a JSON list of timed key, axis and pointer actions)\n"
           "  --trace FILE        write one JSON line per frame (scenes, player position, health, input...)\n"
           "  --content-dir DIR   read scenes and data from DIR instead of the built-in content/\n"
           "  --log-level L       debug, info, warning, error or off (default info)\n"
           "  --stats             print frame-time percentiles, real-time factor and memory on exit,\n"
           "                      and in a rendered run draw calls and frame times\n"
           "  --boot-scene NAME   start from another scene of content/scenes (default Boot)\n"
           "  --dev-tools         show the developer screen (hide the interface, erase the saves, Play\n"
           "                      opens the InitTest scene with test coins) and its tools\n"
           "  --services SET      fallback (default: do-nothing services, plays offline) or publisher\n"
           "                      (local SDK stand-ins scripted by services.json in the data folder)\n"
           "  --clock TIME        start the wall clock at a local time such as 2026-03-05T23:50:00+01:00\n"
           "                      and run it on with frame time (the daily reward and free spin read it)\n"
           "  --tutorial skip     skip the new-player tutorial: both tutorials count as done and the\n"
           "                      starter kit is handed out\n"
           "  --help              this text\n";
}

// When an option is repeated the last one wins: "--seed 3 --seed 7" leaves 7. The error text is
// written only on failure, so test the return value rather than error.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Advancing i here makes the loop skip the value it has just consumed. The next argument
        // is taken whatever it looks like, so "--trace --stats" stores "--stats" as the trace file
        // and leaves stats unset.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--stats") {
            out.stats = true;
        } else if (a == "--dev-tools") {
            out.devTools = true;
        } else if (a == "--help" || a == "-h") {
            // Only sets a flag. Parsing goes on, so a bad argument after --help still makes the
            // call fail.
            out.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // Negative counts are refused because -1 in Options means no limit, a state reached by
            // leaving the option out. Zero is accepted.
            if (!ParseNumber(v, out.frames) || out.frames < 0) {
                error = "--frames takes a whole number >= 0";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.seed)) {
                error = "--seed takes a whole number";
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = std::string(v);
        } else if (a == "--trace") {
            if (!value(v)) return false;
            out.traceFile = std::string(v);
        } else if (a == "--input") {
            if (!value(v)) return false;
            out.inputFile = std::string(v);
        } else if (a == "--content-dir") {
            if (!value(v)) return false;
            out.contentDir = std::string(v);
        } else if (a == "--log-level") {
            if (!value(v)) return false;
            if (!engine::Log::ParseLevel(v, out.logLevel)) {
                error = "unknown log level '" + std::string(v) + "'";
                return false;
            }
        } else if (a == "--services") {
            if (!value(v)) return false;
            if (v != "fallback" && v != "publisher") {
                error = "--services takes fallback or publisher";
                return false;
            }
            out.services = std::string(v);
        } else if (a == "--clock") {
            if (!value(v)) return false;
            if (!engine::LocalDateTime::ParseIso8601(v, out.clockStart)) {
                error = "--clock takes a local time such as 2026-03-05T23:50:00+01:00";
                return false;
            }
            // Set only after the time has parsed, so hasClock being true means clockStart holds a
            // parsed time.
            out.hasClock = true;
        } else if (a == "--tutorial") {
            if (!value(v)) return false;
            if (v != "skip") {
                error = "--tutorial takes skip";
                return false;
            }
            out.skipTutorial = true;
        } else if (a == "--boot-scene") {
            if (!value(v)) return false;
            out.bootScene = std::string(v);
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    return true;
}

}  // namespace gridtown
