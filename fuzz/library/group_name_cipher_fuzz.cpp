// Table names come from database files: deciphering any bytes must stay in
// bounds, and every display name must come back from its table name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "library/group_name_cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string display = decipher_group_name(bytes, group_name_key);
    if (display.size() != (size < 2 ? 0 : (size - 1) / 2)) std::abort();
    letters_to_number(bytes);
    if (size == 0) return 0;
    const std::string table = encipher_group_name_once(bytes, group_name_key, "QK");
    if (table.size() != 2 + 2 * size || decipher_group_name(table, group_name_key) != bytes) std::abort();
    return 0;
}
