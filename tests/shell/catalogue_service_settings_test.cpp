#include "companion/catalogue_service_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "temp_folder.h"

TEST(CatalogueServiceSettings, ReadFromTheIniBesideTheLibrary) {
    struct Case {
        const char* rule;
        std::optional<std::string> ini;  // nothing: no file
        std::string base_url;
        long connect_timeout_ms, timeout_ms;
    };
    const Case cases[] = {
        {"no file: no service, default time-outs", std::nullopt, "", 2000, 10000},
        {"trailing slashes go", "[Service]\r\nBaseUrl=http://127.0.0.1:81//\r\n", "http://127.0.0.1:81", 2000, 10000},
        {"time-outs", "[Service]\nBaseUrl=http://h\nConnectTimeoutMs=50\nTimeoutMs=700\n", "http://h", 50, 700},
        {"a time-out of 0 or no number keeps the default", "[Service]\nConnectTimeoutMs=0\nTimeoutMs=soon\n", "", 2000,
         10000},
        {"names in any case, values trimmed", "[service]\n  baseurl = http://h/  \n", "http://h", 2000, 10000},
        {"another section is not read", "[Other]\nBaseUrl=http://h\n", "", 2000, 10000},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (c.ini) std::ofstream(folder.path() / "VidazAvavizi.ini", std::ios::binary) << *c.ini;
        const CatalogueServiceSettings settings = read_catalogue_service_settings(folder.path());
        EXPECT_EQ(settings.base_url, c.base_url) << c.rule;
        EXPECT_EQ(settings.connect_timeout_ms, c.connect_timeout_ms) << c.rule;
        EXPECT_EQ(settings.timeout_ms, c.timeout_ms) << c.rule;
    }
}
