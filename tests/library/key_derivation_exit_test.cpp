// The song list's key is derived on a worker that may still run when the
// program ends (a window system that never came up): ending must not free
// what the worker is using.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "library/sqlcipher_library.h"
#include "library/sqlite_database.h"
#include "temp_folder.h"

namespace {

// Starts `work` on `count` detached threads and ends the process once all run.
template <class Work>
[[noreturn]] void exit_while_running(int count, Work work) {
    static std::atomic<int> started = 0;
    for (int i = 0; i < count; ++i) std::thread([i, work] { work(i, started); }).detach();
    while (started < count) std::this_thread::yield();
    std::exit(0);
}

TEST(KeyDerivationExitDeathTest, LibcryptoStaysWhileItDerives) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const SqlcipherLibrary* library = sqlcipher_library();
            if (!library) std::_Exit(2);
            exit_while_running(1, [library](int, std::atomic<int>& started) {
                constexpr std::string_view password = "password";
                const std::array<unsigned char, 16> salt{};
                std::array<unsigned char, 32> key{};
                for (;;) {
                    library->PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                                                    static_cast<int>(salt.size()), 1000, static_cast<int>(key.size()),
                                                    key.data());
                    if (started < 1) ++started;
                }
            });
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(KeyDerivationExitDeathTest, FileKeysStayWhileTheyAreDerived) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    constexpr int files = 8;
    for (int i = 0; i < files; ++i) {
        std::ofstream(folder.path() / std::to_string(i), std::ios::binary)
            << std::string(16, static_cast<char>('a' + i));
    }
    EXPECT_EXIT(exit_while_running(files,
                                   [&folder](int i, std::atomic<int>& started) {
                                       ++started;
                                       derive_file_key(folder.path() / std::to_string(i), "password");
                                   }),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
