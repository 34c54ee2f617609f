// Where the game keeps its files: a build's folder stays as it is; an installed game works in the
// player's data folder, made on first run, and reads its shipped data from the share folder.
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless_engine.h"
#include "support/headless.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so the "\r\n" line ends of the settings files are compared
// byte for byte.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the parent folders first, so a test can write straight into a share or data folder that
// does not exist yet; binary mode keeps "\r\n" as written.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Builds a fake install under a temporary folder: prefix/bin stands for the executable's folder
// and prefix/share/mirrorfall holds a pack and the shipped settings. UseDataFolder moves the
// working folder for an installed game, so SetUp records it and TearDown restores it, and it also
// clears the share folder so the next test starts without one.
class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() : temp_("data_folder_test") {}
    void SetUp() override {
        root_ = temp_.Path();
        bin_ = root_ / "prefix" / "bin";
        share_ = root_ / "prefix" / "share" / "mirrorfall";
        fs::create_directories(bin_);
        WriteText(share_ / "gamedat.zip", "not really a zip");
        WriteText(share_ / "Keyconfig.default.ini", "[KeyPress]\r\nUP=38\r\n");
        // The shipped settings are made read-only, so the first-run test can check that the
        // player's copy is writable anyway.
        fs::permissions(share_ / "Keyconfig.default.ini", fs::perms::owner_read | fs::perms::group_read);
        start_ = fs::current_path();
    }
    void TearDown() override {
        SetShareFolder("");
        fs::current_path(start_);
    }

    WorkInTempDir temp_;
    fs::path root_, bin_, share_, start_;
};

TEST_F(DataFolderTest, ABuildKeepsEverythingInItsWorkingFolder) {
    fs::path game = root_ / "build" / "game";
    WriteText(game / "gamedat.zip", "pack");
    // Even with an install's layout around it, a pack beside the executable means a build.
    WriteText(root_ / "build" / "share" / "mirrorfall" / "gamedat.zip", "pack");
    // A test or tool of the build has neither.
    fs::create_directories(root_ / "tools" / "bin");
    // Three executable folders: one with a pack beside it, one with neither pack nor share folder,
    // and an empty path; each must be taken for a build.
    for (const fs::path& exeDir : {game, root_ / "tools" / "bin", fs::path()}) {
        DataFolderChoice choice = UseDataFolder(exeDir.string(), (root_ / "xdg").c_str(), root_.c_str());
        EXPECT_FALSE(choice.installed) << exeDir;
        EXPECT_EQ(choice.shareFolder, "") << exeDir;
        EXPECT_EQ(fs::current_path(), start_) << exeDir;
        EXPECT_EQ(ShareFolder(), "");
    }
    // A build never makes the player's data folder.
    EXPECT_FALSE(fs::exists(root_ / "xdg"));
}

TEST_F(DataFolderTest, AnInstalledGameWorksInThePlayersDataFolder) {
    fs::path data = root_ / "xdg" / "mirrorfall";
    // The arguments are the executable's folder, the XDG data home and the home folder; prefix/bin
    // has share/mirrorfall beside it, so this run counts as installed.
    DataFolderChoice choice = UseDataFolder(bin_.string(), (root_ / "xdg").c_str(), (root_ / "home").c_str());
    ASSERT_TRUE(choice.installed);
    EXPECT_TRUE(choice.log.empty());
    EXPECT_EQ(fs::path(choice.dataFolder), data);
    EXPECT_EQ(fs::path(choice.shareFolder), share_);
    EXPECT_EQ(fs::current_path(), data);
    EXPECT_TRUE(fs::is_directory(data / "Replay"));
    // The first run starts from the shipped settings, in a copy the player may change.
    EXPECT_EQ(ReadText(data / "Keyconfig.ini"), "[KeyPress]\r\nUP=38\r\n");
    EXPECT_NE(fs::status(data / "Keyconfig.ini").permissions() & fs::perms::owner_write, fs::perms::none);
    // Nothing is written into the install.
    int entries = 0;
    // The five entries are the ones SetUp made; any extra entry would be something written into
    // the install.
    for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(root_ / "prefix")) ++entries;
    EXPECT_EQ(entries, 5);  // bin, share, share/mirrorfall and its two files

    // A later run keeps the player's own settings.
    WriteText(data / "Keyconfig.ini", "[KeyPress]\r\nUP=87\r\n");
    // The first run left the working folder in the data folder; going back makes the second run
    // start from the same place.
    fs::current_path(start_);
    choice = UseDataFolder(bin_.string(), (root_ / "xdg").c_str(), (root_ / "home").c_str());
    ASSERT_TRUE(choice.installed);
    EXPECT_EQ(ReadText(data / "Keyconfig.ini"), "[KeyPress]\r\nUP=87\r\n");
}

// A settings file of zero bytes is replaced by the defaults, and the replacement is reported in
// exactly one log line.
TEST_F(DataFolderTest, AnEmptySettingsFileLeftByAFailedFirstStartIsReplacedByTheDefaults) {
    fs::path data = root_ / "xdg" / "mirrorfall";
    fs::create_directories(data / "Replay");
    WriteText(data / "Keyconfig.ini", "");
    DataFolderChoice choice = UseDataFolder(bin_.string(), (root_ / "xdg").c_str(), (root_ / "home").c_str());
    ASSERT_TRUE(choice.installed);
    EXPECT_EQ(ReadText(data / "Keyconfig.ini"), "[KeyPress]\r\nUP=38\r\n");
    ASSERT_EQ(choice.log.size(), 1u);
    EXPECT_NE(choice.log[0].find("was empty"), std::string::npos);
    // A file with anything in it is the player's and stays.
    WriteText(data / "Keyconfig.ini", "\r\n");
    fs::current_path(start_);
    UseDataFolder(bin_.string(), (root_ / "xdg").c_str(), (root_ / "home").c_str());
    EXPECT_EQ(ReadText(data / "Keyconfig.ini"), "\r\n");
}

TEST_F(DataFolderTest, AFirstStartOnAFullDiskLeavesNoEmptySettingsAndSaysWhy) {
    // A 256 KiB file system that can be filled; the test is skipped, with the reason, where one
    // cannot be mounted.
    SmallDisk disk(256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
    fs::create_directories(disk.Path() / "mirrorfall" / "Replay");
    disk.Fill();
    // With the disk full, the copy must fail without leaving an empty Keyconfig.ini, and the log
    // must carry the system's error text.
    DataFolderChoice choice = UseDataFolder(bin_.string(), disk.Path().c_str(), (root_ / "home").c_str());
    EXPECT_FALSE(fs::exists(disk.Path() / "mirrorfall" / "Keyconfig.ini"));
    ASSERT_EQ(choice.log.size(), 1u);
    EXPECT_NE(choice.log[0].find("No space left on device"), std::string::npos) << choice.log[0];
    // The settings are read from the install meanwhile.
    EXPECT_EQ(fs::path(ShippedSettingsFile()), share_ / "Keyconfig.default.ini");
    // Once there is room, the next start copies them.
    disk.FreeUp();
    fs::current_path(start_);
    UseDataFolder(bin_.string(), disk.Path().c_str(), (root_ / "home").c_str());
    EXPECT_EQ(ReadText(disk.Path() / "mirrorfall" / "Keyconfig.ini"), "[KeyPress]\r\nUP=38\r\n");
    // Exactly two entries: a temporary file from the copy would make three.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(disk.Path() / "mirrorfall")) ++entries;
    EXPECT_EQ(entries, 2);  // Replay and the settings: no temporary left behind
    // The last run moved the working folder onto the small disk; leaving it first keeps the
    // working folder off that disk.
    fs::current_path(start_);
}

TEST_F(DataFolderTest, AnInstallIntoTheDataHomeSharesItsFolderWithThePlayer) {
    // --prefix ~/.local: the share folder is the data folder.
    fs::path local = root_ / "home" / ".local";
    fs::create_directories(local / "bin");
    WriteText(local / "share" / "mirrorfall" / "gamedat.zip", "pack");
    WriteText(local / "share" / "mirrorfall" / "Keyconfig.default.ini", "[KeyPress]\r\nUP=38\r\n");
    // No XDG data home, so the data folder falls back to home/.local/share/mirrorfall, which is
    // this install's share folder; the defaults are copied beside themselves.
    DataFolderChoice choice = UseDataFolder((local / "bin").string(), nullptr, (root_ / "home").c_str());
    ASSERT_TRUE(choice.installed);
    EXPECT_EQ(fs::path(choice.dataFolder), fs::path(choice.shareFolder));
    EXPECT_EQ(ReadText(local / "share" / "mirrorfall" / "Keyconfig.ini"), "[KeyPress]\r\nUP=38\r\n");
}

TEST_F(DataFolderTest, WithoutAnAbsoluteXdgDataHomeTheHomesLocalShareIsUsed) {
    // Unset, empty and relative values are all ignored in favour of home/.local/share.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        fs::current_path(start_);
        DataFolderChoice choice = UseDataFolder(bin_.string(), xdg, (root_ / "home").c_str());
        ASSERT_TRUE(choice.installed) << (xdg != nullptr ? xdg : "(unset)");
        EXPECT_EQ(fs::path(choice.dataFolder), root_ / "home" / ".local" / "share" / "mirrorfall");
    }
    // The relative value must not have been used as a folder under the working folder.
    EXPECT_FALSE(fs::exists(fs::path(start_) / "relative"));
}

TEST_F(DataFolderTest, ADataFolderThatCannotBeMadeLeavesTheWorkingFolderAndSaysWhy) {
    // A plain file where the data folder should be makes the folder impossible to create.
    WriteText(root_ / "xdg" / "mirrorfall", "a file where the folder should be");
    DataFolderChoice choice = UseDataFolder(bin_.string(), (root_ / "xdg").c_str(), (root_ / "home").c_str());
    EXPECT_FALSE(choice.installed);
    ASSERT_EQ(choice.log.size(), 1u);
    EXPECT_NE(choice.log[0].find("stay in the working folder"), std::string::npos) << choice.log[0];
    EXPECT_EQ(fs::current_path(), start_);
    // The shipped data is still found.
    EXPECT_EQ(fs::path(ShareFolder()), share_);
}

TEST_F(DataFolderTest, ShippedFilesAreFoundAfterThePlayersOwn) {
    HeadlessEngine& engine = UseHeadlessEngine();
    WriteText(share_ / "Graphics" / "shipped.txt", "from the install");
    WriteText(share_ / "Graphics" / "both.txt", "from the install");
    // An absolute XDG data home is enough; the home folder is not needed here.
    ASSERT_TRUE(UseDataFolder(bin_.string(), (root_ / "xdg").c_str(), nullptr).installed);
    // After UseDataFolder the working folder is the data folder, so this is the player's own copy.
    WriteText(fs::current_path() / "Graphics" / "both.txt", "the player's");
    std::vector<unsigned char> bytes;
    // A backslash path is found too, and a file only in the install is served from the share
    // folder.
    ASSERT_TRUE(engine.ReadResource("Graphics\\shipped.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "from the install");
    // A file in both places comes from the player's folder.
    ASSERT_TRUE(engine.ReadResource("Graphics/both.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "the player's");
    EXPECT_FALSE(engine.ReadResource("Graphics/none.txt", bytes));
}

}  // namespace
