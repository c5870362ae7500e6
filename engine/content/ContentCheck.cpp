/*
 * Runs the listed content files through the loader that fits their folder and gathers the error
 * lines logged meanwhile. CheckAllContent picks the loader by address prefix, and a listener
 * object that lives for one file's turn copies logged errors into the returned list. Errors thus
 * travel through the log, not through return values, so a load that fails without logging gets a
 * general message logged for it.
 */
#include "engine/content/ContentCheck.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentScenes.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Collects the error lines logged while it lives, each naming the file being checked.
class ErrorCapture {
public:
    ErrorCapture(std::vector<std::string>& out, std::string what) : out_(out), what_(std::move(what)) {
        // The listener holds this, so the object must stay where it was built: copying is deleted
        // and the destructor takes the listener out.
        token_ = Log::AddListener([this](LogLevel level, std::string_view line) {
            if (level < LogLevel::Error) return;
            // Content messages start with their file already.
            if (line.find(what_) != std::string_view::npos)
                out_.emplace_back(line);
            else
                out_.push_back(what_ + ": " + std::string(line));
        });
    }
    ~ErrorCapture() { Log::RemoveListener(token_); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

private:
    std::vector<std::string>& out_;
    std::string what_;
    int token_ = 0;
};

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

std::vector<std::string> CheckAllContent() {
    std::vector<std::string> errors;
    if (World::Current()) {
        errors.push_back("CheckAllContent: a World exists already");
        return errors;
    }
    ContentDatabase& db = ContentDatabase::Get();
    db.ClearCaches();
    for (const std::string& address : db.List()) {
        // Declared ahead of the World below, so it outlives that world and still hears errors
        // logged during its teardown.
        ErrorCapture capture(errors, address);
        // An unchanged size after a failed load means that nothing was logged for it.
        const size_t before = errors.size();
        if (address == kLayerSettingsAddress) {
            std::string error;
            if (!ApplyLayerSettings(error)) GT_LOG_ERROR(error);
        } else if (StartsWith(address, "scenes/")) {
            World world;
            InstallContent(world);
            // "scenes/Boot.json" has 16 characters, so this takes 4 from position 7: "Boot". List
            // returns only names ending in ".json", which keeps the count from going below zero.
            const std::string name = address.substr(7, address.size() - 7 - 5);  // "scenes/" ... ".json"
            if (!world.Scenes().LoadScene(name) && errors.size() == before)
                GT_LOG_ERROR("scene '" << name << "' did not load");
        } else if (StartsWith(address, "templates/")) {
            World world;
            InstallContent(world);
            if (!Instantiate(TemplateRef{address}) && errors.size() == before)
                GT_LOG_ERROR("template did not instantiate");
        } else if (StartsWith(address, "data/")) {
            std::string error;
            // A file that does not parse counts as no graph here; LoadAsset then reads it again
            // and reports the reason.
            if (db.IsGraphFile(address)) {
                if (!db.LoadGraph(address, error)) GT_LOG_ERROR(error);
            } else if (!db.LoadAsset(address, Asset::StaticType(), error)) {
                GT_LOG_ERROR(error);
            }
        } else {
            Value v;
            std::string error;
            if (!db.ReadJson(address, v, error)) GT_LOG_ERROR(error);
        }
    }
    // Scenes installed the project's layers; put them back as the file says.
    std::string error;
    ApplyLayerSettings(error);
    db.ClearCaches();
    return errors;
}

}  // namespace engine
