/*
 * Feeds the scene system with scene files from the content database and names the engine's layers
 * from a settings file. Loading a scene takes two steps: Prepare reads the JSON into a
 * PreparedScene and hands it over as an untyped pointer, and Build later casts it back and lets a
 * ContentBuilder fill the target scene. Errors travel back as text through the error argument.
 * InstallContent ties both halves to a world.
 */
#include "engine/content/ContentScenes.h"

#include <array>

#include "engine/content/ContentBuilder.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct PreparedScene {
    std::string address;
    Value file;
};
}  // namespace

bool ContentSceneSource::Has(const std::string& name) const {
    return ContentDatabase::Get().Exists(Address(name));
}

std::shared_ptr<void> ContentSceneSource::Prepare(const std::string& name, std::string& error) {
    auto prepared = std::make_shared<PreparedScene>();
    prepared->address = Address(name);
    // The scene manager logs a failed load with our error.
    if (!ContentDatabase::Get().ReadJson(prepared->address, prepared->file, error)) return nullptr;
    return prepared;
}

bool ContentSceneSource::Build(const std::shared_ptr<void>& prepared, Scene& into, std::string& error) {
    // The cast back is unchecked, so the pointer must come from Prepare; a failed Prepare returns
    // null, which is caught below.
    const auto* scene = static_cast<const PreparedScene*>(prepared.get());
    World* world = World::Current();
    if (!scene || !world) {
        error = "content scene: nothing prepared or no world";
        return false;
    }
    ContentBuilder builder(*world);
    builder.SetScene(&into);
    builder.SetLogErrors(false);
    builder.AddSceneObjects(scene->file, scene->address);
    if (builder.Finish()) return true;
    error = builder.ErrorText();
    return false;
}

bool ApplyLayerSettings(std::string& error) {
    ContentDatabase& db = ContentDatabase::Get();
    // Resetting first means that names set by an earlier call do not survive, whether the file is
    // missing, broken or has no layers key.
    Layers::ResetToDefaults();
    if (!db.Exists(kLayerSettingsAddress)) return true;
    Value file;
    if (!db.ReadJson(kLayerSettingsAddress, file, error)) return false;
    ReadContext ctx;
    ctx.file = kLayerSettingsAddress;
    if (!file.IsObject()) {
        detail::TypeError(file, "object {\"layers\": [...]}", ctx);
    } else {
        for (const auto& [key, v] : file.Members()) {
            if (key == "layers" || key == "collisionMatrix") continue;
            ctx.PushPath(key);
            ctx.Error("unknown key '" + key + "'");
            ctx.PopPath();
        }
    }
    std::array<std::string, Layers::kCount> names;
    if (const Value* layers = file.IsObject() ? file.Find("layers") : nullptr) {
        ctx.PushPath("layers");
        if (!layers->IsArray()) {
            detail::TypeError(*layers, "array", ctx);
        } else if (layers->Size() > static_cast<size_t>(Layers::kCount)) {
            // Without this limit the loop below would write past the end of names.
            ctx.Error("at most " + std::to_string(Layers::kCount) + " layers, got " +
                      std::to_string(layers->Size()));
        } else {
            for (size_t i = 0; i < layers->Size(); ++i) {
                ctx.PushIndex(i);
                // Only non-empty names must be unique: ["A", "", "", "A"] reports index 3 alone,
                // against index 0.
                if (detail::ReadString(layers->At(i), names[i], ctx) && !names[i].empty()) {
                    for (size_t j = 0; j < i; ++j)
                        if (names[j] == names[i]) ctx.Error("layer name '" + names[i] + "' is used twice");
                }
                ctx.PopPath();
            }
        }
        ctx.PopPath();
        // Names are applied only when the whole file had no errors, unknown keys included, so a
        // bad file leaves the defaults. Slots past the list are set to empty strings.
        if (ctx.Ok())
            for (int i = 0; i < Layers::kCount; ++i) Layers::SetName(i, names[static_cast<size_t>(i)]);
    }
    if (!ctx.Ok()) {
        error.clear();
        for (const auto& e : ctx.Errors()) error += (error.empty() ? "" : "\n") + e;
        return false;
    }
    return true;
}

bool InstallContent(World& world) {
    world.Scenes().AddSource(std::make_shared<ContentSceneSource>());
    std::string error;
    GT_FAIL_IF_V(!ApplyLayerSettings(error), false, error);
    return true;
}

}  // namespace engine
