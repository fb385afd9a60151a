// Opening the web site: the README beside the program, handed to xdg-open
// as its one argument, a failure noted in the trace log.
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "shell/web_site.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

class WebSite : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_program_folder(program.path() / "程序");
        fs::create_directories(program.path() / "程序/BIN/config");
        saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override {
        setenv("PATH", saved_path.c_str(), 1);
        platform::set_program_folder({});
    }
    // An xdg-open that notes its arguments and ends with `code`.
    void fake_opener(int code) {
        fs::create_directories(tools.path() / "bin");
        std::ofstream(tools.path() / "bin/xdg-open")
            << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" << (tools.path() / "opened").string()
            << "'\nexit " << code << "\n";
        fs::permissions(tools.path() / "bin/xdg-open", fs::perms::owner_all);
        setenv("PATH", ((tools.path() / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }
    std::string read(const fs::path& file) { return platform::read_file(file).value_or(""); }
    bool eventually(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }
    std::string trace() { return read(program.path() / "程序/BIN/config/BUG.log"); }

    TempFolder program, tools;
    std::string saved_path;
};

}  // namespace

TEST_F(WebSite, IsTheReadmeBesideTheProgram) {
    EXPECT_EQ(web_site_address(), platform::utf8_to_gb18030((program.path() / "程序/README.md").string()));
}

TEST_F(WebSite, TheAddressIsXdgOpensOneArgumentWhateverItHolds) {
    fake_opener(0);
    EXPECT_TRUE(open_web_site());
    ASSERT_TRUE(eventually([&] { return !read(tools.path() / "opened").empty(); }));
    EXPECT_EQ(read(tools.path() / "opened"), "[" + (program.path() / "程序/README.md").string() + "]");
    EXPECT_EQ(trace(), "");
}

TEST_F(WebSite, AnOpenerThatFailsOrIsMissingIsTraced) {
    fake_opener(4);
    EXPECT_TRUE(open_with_desktop("a b; touch x"));
    EXPECT_TRUE(eventually([&] { return trace().find("Open=NO,xdg-open") != std::string::npos; }));
    EXPECT_EQ(read(tools.path() / "opened"), "[a b; touch x]");
    fs::remove(program.path() / "程序/BIN/config/BUG.log");
    setenv("PATH", (tools.path() / "nothing").c_str(), 1);
    EXPECT_FALSE(open_web_site());
    EXPECT_NE(trace().find("Open=NO,xdg-open"), std::string::npos);
}

TEST_F(WebSite, ATestOpenerReplacesTheDesktopsAndCanBeRemoved) {
    std::string asked;
    set_address_opener([&](const std::string& target) {
        asked = target;
        return true;
    });
    EXPECT_TRUE(open_web_site());
    EXPECT_EQ(asked, (program.path() / "程序/README.md").string());
    set_address_opener({});
    setenv("PATH", (tools.path() / "nothing").c_str(), 1);
    EXPECT_FALSE(open_web_site());
}
