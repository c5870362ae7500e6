/*
 * Checks how livery PNGs are named, created, read, replaced and saved in a data folder made fresh
 * for each test. Paths come from a car id, a read always has to yield a usable image, and a save
 * must leave either the old file or the new one whole. The fixture's shop gives the id checks a
 * real car and a non-car item. Failures are provoked with broken files, an injected writer and a
 * killed child process, and the results are judged from the bytes on disk as well as from the
 * returned images.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"
#include "engine/render/Image.h"
#include "game/customisation/livery/LiveryFile.h"
#include "game/framework/items/ResourceLibaryData.h"
#include "game/framework/items/ShopItemManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {

using gridtown::testing::LogCapture;

// A missing file gives an empty vector, the same as an empty file, so callers that care have to
// check for existence separately.
std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary and closes at the end of the statement, so the bytes have been handed
// to the system before the next read. An empty vector still creates an empty file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The livery folder in a fresh data folder, with a shop that sells one car.
class LiveryFileTest : public gridtown::testing::WorldFixture {
protected:
    std::string dataDir;
    // Taken when the fixture is constructed, before a test can replace the hook, and put back in
    // TearDown so that an injected failure does not reach later tests.
    LiveryFile::Writer savedWriter = LiveryFile::WriterHook();
    void SetUp() override {
        WorldFixture::SetUp();
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/livery-XXXXXX";
        dataDir = mkdtemp(tmpl);
        engine::SetPersistentDataPath(dataDir);
        // The wheel lets a test tell an id the shop merely knows from one that belongs to a car.
        auto library = std::make_shared<ResourceLibaryData>();
        auto car = std::make_shared<VehicleItemData>();
        car->ItemId = "CAR_COMPACT";
        auto wheel = std::make_shared<ItemData>();
        wheel->ItemId = "WHEEL_STOCK";
        library->ItemDatas = {car, wheel};
        CreateObject("Shop")->AddComponent<ShopItemManager>()->resourceLibaryData = library;
    }
    void TearDown() override {
        LiveryFile::WriterHook() = savedWriter;
        engine::SetPersistentDataPath("");
        fs::remove_all(dataDir);
        WorldFixture::TearDown();
    }
    // Dereferences the optional directly, which holds only because this id is well formed.
    std::string Path() { return *LiveryFile::PathFor("CAR_COMPACT"); }
    // Reads width, height and channel count from the file itself, so the stored format is checked
    // and not just the decoded image.
    static void Probe(const std::string& path, int& w, int& h, int& channels) {
        std::vector<uint8_t> bytes = Bytes(path);
        ASSERT_TRUE(engine::ProbePng(bytes.data(), bytes.size(), w, h, channels)) << path;
    }
    // Files in the data folder outside the livery folder.
    size_t StrayFiles() {
        size_t n = 0;
        // Compares the direct parent only, so a file in a subfolder of the livery folder would
        // count as stray too.
        for (auto& e : fs::recursive_directory_iterator(dataDir))
            if (e.is_regular_file() && e.path().parent_path() != fs::path(LiveryFile::Folder())) ++n;
        return n;
    }
};

TEST_F(LiveryFileTest, OnlyShopCarIdsNameAFileInsideTheFolder) {
    EXPECT_EQ(Path(), LiveryFile::Folder() + "/CAR_COMPACT.png");
    EXPECT_TRUE(LiveryFile::IsKnownCar("CAR_COMPACT"));
    LogCapture log(engine::LogLevel::Error);
    // These cover an empty id, parent steps, both kinds of slash, an absolute path, an overlong
    // name, a space and a dot. PathFor has to refuse them by their form, before any file is
    // touched.
    for (const std::string& bad : {std::string(""), std::string(".."), std::string("../x"), std::string("a/b"),
                                   std::string("a\\b"), std::string("/x"), std::string(300, 'A'),
                                   std::string("CAR COMPACT"), std::string("x.png")}) {
        EXPECT_FALSE(LiveryFile::PathFor(bad)) << bad;
        EXPECT_FALSE(LiveryFile::IsKnownCar(bad)) << bad;
    }
    EXPECT_TRUE(log.Contains("refused car id"));
    EXPECT_FALSE(LiveryFile::IsKnownCar("WHEEL_STOCK")) << "an item, but not a car";
    EXPECT_FALSE(LiveryFile::IsKnownCar("CAR_UNKNOWN"));
    // Reading a missing file creates it, so the count below also shows that the new file landed
    // inside the livery folder.
    LiveryFile::Read(Path(), "missing: ");
    EXPECT_EQ(StrayFiles(), 0u);
}

TEST_F(LiveryFileTest, FirstUseCreatesWhiteAndASaveOverAMissingFileKeepsItsImage) {
    LogCapture log(engine::LogLevel::Error);
    auto first = LiveryFile::Read(Path(), "File or path does not exist : ");
    EXPECT_TRUE(log.Contains("File or path does not exist : " + Path()));
    int w = 0, h = 0, ch = 0;
    Probe(Path(), w, h, ch);
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 2048);
    EXPECT_EQ(ch, 4) << "a created file is RGBA";
    EXPECT_EQ(first->GetPixel32(100, 1900), (engine::Color32{255, 255, 255, 255}));

    // With the file gone again, the save must store the image it is given and not the white
    // picture that a first read would create.
    fs::remove(Path());
    engine::Texture2D stamped(64, 64, engine::TextureFormat::RGB24);
    stamped.Fill(engine::Color(1, 1, 1, 1));
    stamped.SetPixel32(10, 20, {200, 10, 10, 255});
    ASSERT_TRUE(LiveryFile::Write(Path(), stamped));
    auto back = LiveryFile::Read(Path(), "missing: ");
    EXPECT_EQ(back->Width(), 64) << "a smaller file reads at its own size";
    EXPECT_EQ(back->GetPixel32(10, 20), (engine::Color32{200, 10, 10, 255})) << "the first save keeps its stamp";
    Probe(Path(), w, h, ch);
    EXPECT_EQ(ch, 3) << "an RGB image is stored without alpha";
}

TEST_F(LiveryFileTest, CorruptTruncatedAndOversizedFilesAreSetAsideForWhite) {
    std::vector<uint8_t> good;
    engine::EncodePng(4, 4, std::vector<engine::Color32>(16, {1, 2, 3, 255}), good);
    std::vector<uint8_t> huge;
    // A valid PNG, but one pixel wider than the 2048 of a created file, so it is refused for its
    // size and not for damage.
    engine::EncodePng(2049, 1, std::vector<engine::Color32>(2049, {1, 2, 3, 255}), huge);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{"garbage", {'n', 'o', 't', ' ', 'p', 'n', 'g'}},
                          Case{"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
                          Case{"oversized", huge}, Case{"empty", {}}}) {
        // Clears the set-aside file of the previous case, so that exactly one is expected each
        // time.
        fs::remove_all(LiveryFile::Folder());
        WriteBytes(Path(), c.bytes);
        LogCapture log(engine::LogLevel::Error);
        auto img = LiveryFile::Read(Path(), "missing: ");
        EXPECT_EQ(img->Width(), 2048) << c.name;
        EXPECT_EQ(img->GetPixel32(5, 5), (engine::Color32{255, 255, 255, 255})) << c.name;
        EXPECT_TRUE(log.Contains("kept the unreadable file")) << c.name;
        int asides = 0;
        for (auto& e : fs::directory_iterator(LiveryFile::Folder()))
            if (e.path().string().find(".corrupt-") != std::string::npos) {
                ++asides;
                EXPECT_EQ(Bytes(e.path().string()), c.bytes) << c.name << ": the broken file is kept as it was";
            }
        EXPECT_EQ(asides, 1) << c.name;
        int w = 0, h = 0, ch = 0;
        // The original path must hold a readable white picture again, so the next read does not
        // meet the broken file.
        Probe(Path(), w, h, ch);
        EXPECT_EQ(w, 2048) << c.name;
    }
}

TEST_F(LiveryFileTest, AFailedWriteReportsFalseAndLeavesTheOldFileWhole) {
    engine::Texture2D image(8, 8, engine::TextureFormat::RGB24);
    image.Fill(engine::Color(0, 0, 1, 1));
    ASSERT_TRUE(LiveryFile::Write(Path(), image));
    const std::vector<uint8_t> before = Bytes(Path());
    // Stands in for the final writing step and fails with a message, which Write has to log while
    // returning false.
    LiveryFile::WriterHook() = [](const std::string&, std::string_view, std::string* e) {
        *e = "injected rename failure";
        return false;
    };
    // Changed from blue to red, so that the file would differ if any of the second save had
    // reached it.
    image.Fill(engine::Color(1, 0, 0, 1));
    LogCapture log(engine::LogLevel::Error);
    EXPECT_FALSE(LiveryFile::Write(Path(), image));
    EXPECT_TRUE(log.Contains("injected rename failure"));
    EXPECT_EQ(Bytes(Path()), before);
}

}  // namespace

namespace {

// A writer killed at any moment leaves a whole PNG, old or new, never a torn one.
TEST_F(LiveryFileTest, KillsDuringRepeatedSavesLeaveAWholeFile) {
    const std::string path = Path();
    engine::Texture2D image(64, 64, engine::TextureFormat::RGB24);
    image.Fill(engine::Color(0, 0, 0, 1));
    ASSERT_TRUE(LiveryFile::Write(path, image));
    for (int k = 0; k < 50; ++k) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop and ends only by the signal, so it does not return
            // into the test runner or clean up the shared data folder.
            for (int i = 0;; ++i) {
                // The colour changes with each save and each round, so successive files differ and
                // a mixture of two would not go unnoticed as identical bytes.
                image.Fill(engine::Color(float(i % 7) / 7, 0.5f, float(k) / 50, 1));
                LiveryFile::Write(path, image);
            }
        }
        // The delay runs from 2000 to 2000 + 397 × 12 = 6764 microseconds, so the kills fall at
        // different moments of a save.
        usleep(2000 + 397 * (k % 13));  // fixed, spread kill points
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that nothing is still writing while the folder
        // is cleaned and checked.
        waitpid(child, nullptr, 0);
        engine::RemoveLeftoverTemporaries(path);
        std::vector<uint8_t> bytes = Bytes(path);
        int w = 0, h = 0;
        std::vector<engine::Color32> px;
        // A full decode also reads the pixel data, so a file cut off after a good header fails
        // here.
        ASSERT_TRUE(engine::DecodePng(bytes.data(), bytes.size(), w, h, px)) << "kill " << k;
        EXPECT_EQ(w, 64);
    }
    size_t files = 0;
    for (auto& e : fs::directory_iterator(LiveryFile::Folder())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u) << "no temporaries left once cleared";
}

}  // namespace
