// The program installed as a Linux program: cmake --install into a staged tree (DESTDIR), the
// installed quelmar-cli and lumnec2 run on a design from there and from a moved copy of the
// tree, and the .deb that cpack makes.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>

#include "design/design_file.h"
#include "support/programs.h"
#include "support/sample_designs.h"
#include "support/temp_dir.h"

namespace quelmar {
namespace {

using testing::readFileText;
using testing::runProgram;
using testing::TempDir;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Installed : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
        setenv("DESTDIR", stage.path().c_str(), 1);
        auto install =
            runProgram(findProgram("cmake").value_or("cmake"),
                       {"--install", environment("QUELMAR_BUILD_DIR"), "--prefix", "/usr/local"},
                       stage.path());
        unsetenv("DESTDIR");
        ASSERT_EQ(install.status, 0) << install.output;
        DesignRecord design = testing::yagiDesign(5);
        ASSERT_TRUE(writeDesignFile(work.file("five.yag"), design));
    }

    // quelmar-cli calc on the design with the installed tree under prefix: Classic, then NEC 2.
    void calculate(const std::string& prefix) {
        const std::string cli = prefix + "/bin/quelmar-cli";
        auto classic = runProgram(cli, {"calc", "five.yag"}, work.path());
        EXPECT_EQ(classic.status, 0) << classic.output;
        EXPECT_NE(classic.output.find("Model: Classic"), std::string::npos) << classic.output;
        auto nec = runProgram(cli, {"calc", "five.yag", "--model", "nec"}, work.path());
        EXPECT_EQ(nec.status, 0) << nec.output;
        EXPECT_NE(nec.output.find("Model: Nec 2"), std::string::npos) << nec.output;
        // The library of designs beside the help text.
        auto library = runProgram(cli, {"library"}, work.path());
        EXPECT_EQ(library.status, 0) << library.output;
        EXPECT_NE(library.output.find("nbs688-4.2wl NBS TN 688 15-element Yagi"), std::string::npos)
            << library.output;
        // The picture writer beside the front end paints its pictures.
        std::filesystem::remove(work.file("five.svg"));
        auto picture = runProgram(cli, {"pattern", "five.yag", "--svg", "five.svg"}, work.path());
        EXPECT_EQ(picture.status, 0) << picture.output;
        EXPECT_NE(readFileText(work.file("five.svg")).find("</svg>"), std::string::npos);
        // The installed tree is left as it was; the last deck is kept in the user's data folder.
        EXPECT_EQ(
            filesIn(prefix + "/bin"),
            (std::vector<std::string>{"lumnec2", "quelmar", "quelmar-cli", "quelmar-picture"}));
        EXPECT_NE(readFileText(xdg.file("quelmar/sxinfil.nec")).find("GW  5"), std::string::npos);
    }

    TempDir stage, xdg, work;
};

TEST_F(Installed, FilesWhereTheDesktopLooksForThem) {
    const std::string share = stage.file("usr/local/share/");
    for (const char* file :
         {"quelmar/QM50HLP.txt", "quelmar/designs/nbs688-2.2wl.yag",
          "quelmar/designs/dl6wu-144mhz-15el.yag", "applications/quelmar.desktop",
          "icons/hicolor/scalable/apps/quelmar.svg", "mime/packages/quelmar-yagi.xml"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(share + file)) << file;
    }
    EXPECT_NE(readFileText(share + "applications/quelmar.desktop")
                  .find("MimeType=application/x-quelmar-yagi;"),
              std::string::npos);
    EXPECT_NE(readFileText(share + "mime/packages/quelmar-yagi.xml").find("*.yag"),
              std::string::npos);
}

TEST_F(Installed, ProgramsRunFromTheStagedTreeAndAMovedOne) {
    calculate(stage.file("usr/local"));

    // lumnec2 on its own, on the deck the last run kept.
    std::filesystem::copy_file(xdg.file("quelmar/sxinfil.nec"), work.file("sxinfil.nec"));
    auto engine = runProgram(stage.file("usr/local/bin/lumnec2"), {}, work.path());
    EXPECT_EQ(engine.status, 0) << engine.output;
    EXPECT_FALSE(readFileText(work.file("sxoutfil.txt")).empty());

    std::filesystem::rename(stage.file("usr/local"), stage.file("moved"));
    std::filesystem::remove(xdg.file("quelmar/sxinfil.nec"));
    calculate(stage.file("moved"));
}

TEST_F(Installed, DebianPackage) {
    TempDir output;
    auto pack = runProgram(findProgram("cpack").value_or("cpack"),
                           {"--config", environment("QUELMAR_BUILD_DIR") + "/CPackConfig.cmake",
                            "-G", "DEB", "-B", output.path()},
                           output.path(), std::chrono::seconds(120));
    ASSERT_EQ(pack.status, 0) << pack.output;
    std::string deb;
    for (const auto& name : filesIn(output.path())) {
        if (name.size() > 4 && name.substr(name.size() - 4) == ".deb") deb = output.file(name);
    }
    ASSERT_FALSE(deb.empty()) << pack.output;
    auto depends = runProgram("/usr/bin/dpkg-deb", {"-f", deb, "Depends"}, output.path());
    for (const char* package : {"nec2c", "libqt6widgets6", "libqt6printsupport6"})
        EXPECT_NE(depends.output.find(package), std::string::npos) << depends.output;
    auto contents = runProgram("/usr/bin/dpkg-deb", {"-c", deb}, output.path());
    for (const char* file : {"./usr/bin/quelmar", "./usr/bin/quelmar-cli", "./usr/bin/lumnec2",
                             "./usr/bin/quelmar-picture", "./usr/share/quelmar/QM50HLP.txt",
                             "./usr/share/quelmar/designs/nbs688-0.4wl.yag",
                             "./usr/share/applications/quelmar.desktop",
                             "./usr/share/icons/hicolor/scalable/apps/quelmar.svg",
                             "./usr/share/mime/packages/quelmar-yagi.xml"}) {
        EXPECT_NE(contents.output.find(file), std::string::npos) << file;
    }
}

}  // namespace
}  // namespace quelmar
