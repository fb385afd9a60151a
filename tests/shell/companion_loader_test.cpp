// The companion loader against libraries with fixed answers: binding by name
// at first call, copied answers, missing libraries and routines, and many
// threads at once.
#include "companion/loader/companion_library.h"
#include "companion/loader/companion_routines.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "shell/companion_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The fakes in a program folder of their own; the trace log goes there too.
class CompanionLoader : public ::testing::Test {
protected:
    std::string trace_log() { return platform::read_file(folder.path() / "BIN/config/BUG.log").value_or(""); }

    CompanionFolder folder{fake_companions_folder(),
                           {{"lib/VidazAvavizi.so", "lib/VidazAvavizi.so"}, {"Audio.so", "Audio.so"}}};
};

class ThreadedCompanionLoader : public CompanionLoader {};

}  // namespace

TEST_F(CompanionLoader, AnswersAreCopiedByteForByteTrailBytesIncluded) {
    EXPECT_EQ(companion::sousou("\x96\x7C", 2), "\x96\x7C|2|\x96\x7C|\x83\x7C");
    EXPECT_EQ(companion::kgjx("abc"), "abc|1");
    const std::string first = companion::kgjx("x");
    companion::kgjx("y");
    EXPECT_EQ(first, "x|2");  // the copy outlives the library's next answer
}

TEST_F(CompanionLoader, ANullAnswerIsEmpty) { EXPECT_EQ(companion::kg_somi(), ""); }

TEST_F(CompanionLoader, AMissingRoutineAnswersEmptyAndIsTracedOnce) {
    EXPECT_EQ(companion::kgnew(1), "");
    EXPECT_NE(trace_log().find("Companion=NO,kgnew"), std::string::npos) << trace_log();
    std::filesystem::remove(folder.path() / "BIN/config/BUG.log");
    EXPECT_EQ(companion::kgnew(1), "");
    EXPECT_EQ(trace_log(), "");
}

TEST_F(CompanionLoader, AMissingLibraryDoesNothingAndTracesEachRoutine) {
    companion::MyUserio("folder", 1, "skin", 0, 10, 20);
    EXPECT_NE(trace_log().find("Companion=NO,MyUserio"), std::string::npos);
    companion::Download("skin", "song", 0);
    EXPECT_NE(trace_log().find("Companion=NO,Download"), std::string::npos);
}

TEST_F(CompanionLoader, WindowAndLevelRoutinesReachTheLibrary) {
    int32_t left = -1, right = -1;
    EXPECT_EQ(companion::GetVocaltract(7, left, right), 1);
    EXPECT_EQ(left, 14);
    EXPECT_EQ(right, 21);
    companion::Setting("folder", 2, "skin", 3);
    auto calls = audio_library().bind<int32_t (*)()>("fake_setting_calls");
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls(), 5);
}

TEST_F(ThreadedCompanionLoader, CallsBindOnceAndKeepTheirOwnAnswers) {
    CompanionLibrary library("\\lib\\VidazAvavizi.so");
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                auto routine = library.bind<const char* (*)(const char*, int32_t)>("sousou");
                const std::string keyword = "k" + std::to_string(t);
                const std::string expected = keyword + "|" + std::to_string(i) + "|\x96\x7C|\x83\x7C";
                if (!routine || routine(keyword.c_str(), i) != expected) ++wrong;
                if (library.routine("missing_routine") != nullptr) ++wrong;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}
