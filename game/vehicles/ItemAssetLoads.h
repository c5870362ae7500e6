#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/render/Texture.h"

// Loads of the content a catalogue item names by address: templates (vehicles, wheels) and
// textures. A load starts, runs until it is waited for or the next frame, and then either
// succeeded or failed; a failed load is never handed out as an asset.
class ItemAssetLoads {
public:
    enum class Status { None, Running, Succeeded, Failed };

    void StartTemplate(const std::string& address);
    void StartTexture(const std::string& address);
    Status GetStatus(const std::string& address) const;
    // Finishes a running load now; the status it ends with (None when never started).
    Status Wait(const std::string& address);
    // Finishes every running load (once a frame).
    void CompleteAll();

    // The loaded template (starting and waiting for the load when needed); false when it failed.
    bool LoadTemplate(const std::string& address, engine::TemplateRef& out);
    // The loaded texture, as above; null when it failed.
    std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& address);
    // The asset of a finished load; empty or null while running or after a failure.
    engine::TemplateRef LoadedTemplate(const std::string& address) const;
    std::shared_ptr<engine::Texture2D> LoadedTexture(const std::string& address) const;

    void Clear() { loads_.clear(); }

private:
    struct Load {
        bool texture = false;
        Status status = Status::Running;
        std::shared_ptr<engine::Texture2D> tex;
    };
    void Start(const std::string& address, bool texture);
    static void Finish(const std::string& address, Load& load);

    std::map<std::string, Load> loads_;
};
