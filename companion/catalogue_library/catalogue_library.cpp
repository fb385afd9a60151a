// The catalogue stand-in: each data routine of the catalogue library is one
// GET {BaseUrl}/{routine}?{arguments} to the catalogue service (the contract:
// docs/catalogue-protocol.md). The service is named in "VidazAvavizi.ini"
// beside this library ([Service] BaseUrl, ConnectTimeoutMs, TimeoutMs), read
// at every call; without it every answer is empty at once. http and https
// only, no redirects, at most 16 MiB; a failure or a status other than 200
// gives an empty answer and a trace line. Reentrant.
#include "companion/catalogue_service_settings.h"
#include "companion/companion_abi.h"
#include "platform/percent_encoding.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The program's trace log, when the library runs inside the program.
void write_trace(std::string_view key, std::string_view status, bool up) __attribute__((weak));

namespace {

constexpr size_t max_answer_bytes = size_t{16} << 20;

using Arguments = std::vector<std::pair<std::string_view, std::string>>;

void trace_failure(std::string_view routine, std::string_view reason) {
    if (write_trace) write_trace("Companion", "NO," + std::string(routine) + "," + std::string(reason), false);
}

std::filesystem::path own_folder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&own_folder), &info) == 0 || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

// GB18030 to UTF-8; nothing for bytes that are no GB18030 text.
std::optional<std::string> utf8_of(std::string_view gb18030) {
    iconv_t converter = iconv_open("UTF-8", "GB18030");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in(gb18030), out(in.size() * 4 + 4, '\0');
    char* in_pointer = in.data();
    char* out_pointer = out.data();
    size_t in_left = in.size(), out_left = out.size();
    const size_t result = iconv(converter, &in_pointer, &in_left, &out_pointer, &out_left);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
}

struct Transfer {
    CURL* curl = nullptr;
    std::string body;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string& body = transfer->body;
    const size_t bytes = size * count;
    if (body.size() + bytes > max_answer_bytes) return 0;  // aborts the transfer
    curl_off_t announced = -1;
    if (body.empty() && curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced > 0)  // one buffer for a large answer instead of copies at every doubling
        body.reserve(static_cast<size_t>(std::min<curl_off_t>(announced, max_answer_bytes)));
    body.append(data, bytes);
    return bytes;
}

// The answer body, or nothing (traced).
std::optional<std::string> fetch(std::string_view routine, const Arguments& arguments) {
    const CatalogueServiceSettings settings = read_catalogue_service_settings(own_folder());
    if (settings.base_url.empty()) return std::nullopt;
    if (!settings.base_url.starts_with("http://") && !settings.base_url.starts_with("https://")) {
        trace_failure(routine, "not http");
        return std::nullopt;
    }
    std::string url = settings.base_url + "/" + std::string(routine);
    char separator = '?';
    for (const auto& [name, value] : arguments) {
        const std::optional<std::string> utf8 = utf8_of(value);
        if (!utf8) {
            trace_failure(routine, "not GB18030");
            return std::nullopt;
        }
        url += separator + std::string(name) + "=" + platform::percent_encoded(*utf8);
        separator = '&';
    }
    static std::once_flag curl_ready;
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) return std::nullopt;
    Transfer transfer{curl, {}};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings.connect_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings.timeout_ms);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        trace_failure(routine, curl_easy_strerror(result));
        return std::nullopt;
    }
    if (status != 200) {
        trace_failure(routine, "HTTP " + std::to_string(status));
        return std::nullopt;
    }
    std::string& body = transfer.body;
    if (const size_t nul = body.find('\0'); nul != std::string::npos) body.resize(nul);
    return std::move(body);
}

// The routine's answer, kept for this thread until the routine's next call.
const char* answer(std::string_view routine, const Arguments& arguments) {
    thread_local std::map<std::string, std::string, std::less<>> answers;
    auto slot = answers.find(routine);
    if (slot == answers.end()) slot = answers.emplace(std::string(routine), std::string()).first;
    slot->second = fetch(routine, arguments).value_or("");
    return slot->second.c_str();
}

const char* search(std::string_view routine, const char* keyword, int32_t page) {
    return answer(routine, {{"keyword", keyword ? keyword : ""}, {"page", std::to_string(page)}});
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const char* sousou(const char* keyword, int32_t page) {
    return search("sousou", keyword, page);
}
__attribute__((visibility("default"))) const char* djkk_so(const char* keyword, int32_t page) {
    return search("djkk_so", keyword, page);
}
__attribute__((visibility("default"))) const char* So_qqmusic(const char* keyword, int32_t page) {
    return search("So_qqmusic", keyword, page);
}
__attribute__((visibility("default"))) const char* kuwo_so(const char* keyword, int32_t page) {
    return search("kuwo_so", keyword, page);
}
__attribute__((visibility("default"))) const char* kg_sokeyword(void) { return answer("kg_sokeyword", {}); }
__attribute__((visibility("default"))) const char* kg_somi(void) { return answer("kg_somi", {}); }
__attribute__((visibility("default"))) const char* kgnew(int32_t page) {
    return answer("kgnew", {{"page", std::to_string(page)}});
}
__attribute__((visibility("default"))) const char* kg_bsp(int32_t page) {
    return answer("kg_bsp", {{"page", std::to_string(page)}});
}
__attribute__((visibility("default"))) const char* kgjx(const char* hash) {
    return answer("kgjx", {{"hash", hash ? hash : ""}});
}
__attribute__((visibility("default"))) const char* kg_hashurl(const char* hash) {
    return answer("kg_hashurl", {{"hash", hash ? hash : ""}});
}
__attribute__((visibility("default"))) const char* djkk_jx(const char* id) {
    return answer("djkk_jx", {{"id", id ? id : ""}});
}

}  // extern "C"
