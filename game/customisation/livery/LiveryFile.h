#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

// One PNG per car holding its livery in texture space, under <data>/Data/Game/<car id>.png. Read
// and written by the garage's sticker painter and by the livery tool.
class LiveryFile {
public:
    static constexpr int kSize = 2048;
    // Car ids longer than this are refused.
    static constexpr size_t kMaxIdLength = 64;

    // The folder every livery lives in.
    static std::string Folder();
    // The file of a car: only [A-Za-z0-9_-]+ ids, and the result always lies inside Folder().
    // Refused (logged, nothing) for anything else; whether the id is a car is the caller's check.
    static std::optional<std::string> PathFor(std::string_view carId);
    // True when the id is a vehicle item of the shop library and a valid file name.
    static bool IsKnownCar(const std::string& carId);

    // The livery at path. A missing file is created opaque white (RGBA, 2048 square) and logged
    // with missingMessage + path; a corrupt, truncated or oversized one is renamed aside and
    // replaced the same way. Never null.
    static std::shared_ptr<engine::Texture2D> Read(const std::string& path, std::string_view missingMessage);
    // Writes the image as given (RGB24 images as RGB) through the atomic writer, making the folder
    // first; false, logged, with any older file left whole.
    static bool Write(const std::string& path, const engine::Texture2D& image);
    // An opaque white image of kSize square.
    static std::shared_ptr<engine::Texture2D> White(engine::TextureFormat format = engine::TextureFormat::RGBA32);

    // The byte writer; tests install a failing one.
    using Writer = std::function<bool(const std::string& path, std::string_view bytes, std::string* error)>;
    static Writer& WriterHook();
};
