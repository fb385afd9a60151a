// A zenity first on PATH for the choosers' tests: it records its
// arguments, prints a scripted answer and exits with a scripted code.
// Header-only, shared by the platform and library tests.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace fake_zenity {

class FakeZenity {
public:
    // With `wait_for_go`, it answers only once go() was called (and fails
    // with 9 when that takes 20 s).
    FakeZenity(const std::string& output, int exit_code, bool wait_for_go = false) {
        std::ofstream(folder_.path() / "out", std::ios::binary) << output;
        std::ofstream script(folder_.path() / "zenity");
        std::string dir = folder_.path().string();
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir << "/args'\n";
        if (wait_for_go)
            script << "n=0; while [ ! -f '" << dir << "/go' ]; do n=$((n+1)); [ $n -gt 2000 ] && exit 9; sleep 0.01; done\n";
        script << "cat '" << dir << "/out'\nexit " << exit_code << "\n";
        script.close();
        chmod((folder_.path() / "zenity").c_str(), 0755);
        if (const char* path = std::getenv("PATH")) old_path_ = path;
        setenv("PATH", (folder_.path().string() + ":" + old_path_).c_str(), 1);
    }
    ~FakeZenity() { setenv("PATH", old_path_.c_str(), 1); }

    void go() const { std::ofstream(folder_.path() / "go") << ""; }

    std::vector<std::string> arguments() const {
        std::ifstream in(folder_.path() / "args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    TempFolder folder_;
    std::string old_path_;
};

}  // namespace fake_zenity
