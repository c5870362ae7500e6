/*
 * Maps a car id to a PNG path and moves livery images between that file and memory. PathFor turns
 * a checked id into a path, which the caller then hands to Read or Write. Read falls back to a
 * white image when the file is absent or unusable, and stores that image through Write. The bytes
 * go out through the replaceable writer held by WriterHook.
 */
#include "game/customisation/livery/LiveryFile.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"
#include "engine/render/Image.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"

namespace fs = std::filesystem;

namespace {
// Dots and slashes are excluded, so an id cannot name another folder or bring its own extension:
// "car_01" passes, "../x" does not.
bool ValidId(std::string_view id) {
    if (id.empty() || id.size() > LiveryFile::kMaxIdLength) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Keeps a broken file for inspection instead of overwriting it.
void SetAside(const std::string& path) {
    // The time in seconds goes into the new name, so files set aside at different times do not
    // replace each other.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec)
        GT_LOG_ERROR("livery: could not set '" << path << "' aside: " << ec.message());
    else
        GT_LOG_ERROR("livery: kept the unreadable file as '" << aside << "'");
}
}  // namespace

std::string LiveryFile::Folder() {
    return (fs::path(engine::PersistentDataPath()) / "Data" / "Game").lexically_normal().string();
}

std::optional<std::string> LiveryFile::PathFor(std::string_view carId) {
    if (!ValidId(carId)) {
        GT_LOG_ERROR("livery: refused car id '" << carId.substr(0, kMaxIdLength) << "' as a file name");
        return std::nullopt;
    }
    const fs::path folder = fs::path(Folder());
    const fs::path file = (folder / (std::string(carId) + ".png")).lexically_normal();
    // A second guard besides ValidId. It compares normalised paths, which works because Folder()
    // is normalised as well.
    if (file.parent_path() != folder) {
        GT_LOG_ERROR("livery: '" << carId << "' leaves the livery folder");
        return std::nullopt;
    }
    return file.string();
}

bool LiveryFile::IsKnownCar(const std::string& carId) {
    if (!ValidId(carId)) return false;
    ShopItemManager* shop = ShopItemManager::Instance();
    // An item that exists but is not a vehicle fails the cast and counts as unknown.
    return shop && dynamic_cast<VehicleItemData*>(shop->GetItem(carId)) != nullptr;
}

std::shared_ptr<engine::Texture2D> LiveryFile::White(engine::TextureFormat format) {
    auto img = std::make_shared<engine::Texture2D>(kSize, kSize, format);
    img->Fill(engine::Color::White());
    img->Apply();
    return img;
}

std::shared_ptr<engine::Texture2D> LiveryFile::Read(const std::string& path, std::string_view missingMessage) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        GT_LOG_ERROR(missingMessage << path);
        auto white = White();
        // The write result is not needed here: the white image is returned even if it could not be
        // stored.
        Write(path, *white);
        return white;
    }
    std::vector<uint8_t> bytes;
    {
        // The inner scope closes the stream before SetAside renames the file, which Windows can
        // refuse while it is open.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int w = 0, h = 0, channels = 0;
    auto img = std::make_shared<engine::Texture2D>(1, 1);
    // The size is probed before LoadImage, so an oversized picture is turned away without being
    // decoded. Smaller ones pass: 1024 x 1024 is accepted as it is.
    bool ok = engine::ProbePng(bytes.data(), bytes.size(), w, h, channels);
    if (ok && (w > kSize || h > kSize)) {
        GT_LOG_ERROR("livery: '" << path << "' is " << w << " x " << h << ", larger than " << kSize << " square");
        ok = false;
    } else if (!ok) {
        GT_LOG_ERROR("livery: '" << path << "' is not a PNG");
    } else if (!img->LoadImage(bytes)) {
        GT_LOG_ERROR("livery: '" << path << "' does not decode (truncated or corrupt)");
        ok = false;
    }
    if (ok) return img;
    SetAside(path);
    auto white = White();
    Write(path, *white);
    return white;
}

bool LiveryFile::Write(const std::string& path, const engine::Texture2D& image) {
    std::error_code ec;
    // The error code is not checked, because a folder that could not be made shows up as a failed
    // write below.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::vector<uint8_t> png = image.EncodeToPNG();
    if (png.empty()) {
        GT_LOG_ERROR("livery: could not encode the image for '" << path << "'");
        return false;
    }
    std::string error;
    // The view points into png, so it is valid only during this call and a writer must not keep
    // it.
    if (!WriterHook()(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &error)) {
        GT_LOG_ERROR("livery: could not write '" << path << "': " << error << "; the previous file stays");
        return false;
    }
    return true;
}

LiveryFile::Writer& LiveryFile::WriterHook() {
    // Built on first use and shared by the whole program. Assigning through the returned reference
    // changes the writer for later Write calls.
    static Writer writer = [](const std::string& path, std::string_view bytes, std::string* error) {
        return engine::WriteFileAtomically(path, bytes, error);
    };
    return writer;
}
