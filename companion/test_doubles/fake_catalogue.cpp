// A catalogue library with fixed answers: GB18030 texts whose trail bytes are
// "|" and "\", a null answer, an answer that names its thread's call count,
// and no kgnew at all.
#include "companion/companion_abi.h"

#include <string>

extern "C" {

const char* sousou(const char* keyword, int32_t page) {
    thread_local std::string answer;
    answer = std::string(keyword) + "|" + std::to_string(page) + "|\x96\x7C|\x83\x7C";  // 東, 億
    return answer.c_str();
}

const char* kg_somi(void) { return nullptr; }

const char* kgjx(const char* hash) {
    thread_local std::string answer;
    thread_local int calls = 0;
    answer = std::string(hash) + "|" + std::to_string(++calls);
    return answer.c_str();
}

}  // extern "C"
