#include "library/group_name_cipher.h"

#include <array>

#include "platform/random.h"

namespace {

// S and K with positions 1..256 (slot 0 unused), mixed by the extended key.
using Table = std::array<int, 257>;

Table mixed_table(std::string_view key2) {
    Table s{};
    Table k{};
    for (int n = 1; n <= 256; ++n) s[n] = n - 1;
    size_t q = 1;
    for (int n = 1; n <= 256; ++n) {
        if (q > key2.size()) q = 1;
        k[n] = key2.empty() ? 0 : static_cast<unsigned char>(key2[q - 1]);
        ++q;
    }
    int p = 0;
    for (int n = 1; n <= 256; ++n) {
        p = ((p + s[n] + k[n]) % 256) + 1;
        std::swap(s[n], s[p]);
    }
    return s;
}

// XORs each byte with the stream. i, j and t keep their "+1" between steps,
// so i runs over the even positions only: stored names depend on it.
std::string apply_stream(std::string_view key2, std::string_view data) {
    Table s = mixed_table(key2);
    std::string out;
    out.reserve(data.size());
    int i = 0;
    int j = 0;
    for (char d : data) {
        i = ((i + 1) % 256) + 1;
        j = ((j + s[i]) % 256) + 1;
        std::swap(s[i], s[j]);
        const int t = ((s[i] + s[j]) % 256) + 1;
        out.push_back(static_cast<char>(static_cast<unsigned char>(d) ^ s[t]));
    }
    return out;
}

int letter_position(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    return 0;
}

}  // namespace

std::string random_salt() {
    std::string salt;
    for (int n = 0; n < 2; ++n) salt.push_back(static_cast<char>('A' + platform::random_int(97, 122) - 97));
    return salt;
}

std::string byte_to_letters(uint8_t byte) {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return {alphabet[byte >> 4], alphabet[byte & 15]};
}

int64_t letters_to_number(std::string_view letters, std::string* text) {
    uint64_t value = 0;  // unsigned: long or foreign input wraps instead of overflowing
    for (char c : letters) value = value * 16 + static_cast<uint64_t>(static_cast<int64_t>(letter_position(c) - 1));
    const auto number = static_cast<int64_t>(value);
    if (text) *text = std::to_string(number);
    return number;
}

std::string encipher_group_name_once(std::string_view text, std::string_view key, std::string_view salt) {
    const std::string key2 = std::string(key) + std::string(salt);
    std::string name(salt);
    for (char c : apply_stream(key2, text)) name += byte_to_letters(static_cast<uint8_t>(c));
    return name;
}

std::string decipher_group_name_once(std::string_view text, std::string_view key) {
    const std::string_view salt = text.substr(0, 2);
    const std::string_view body = text.substr(salt.size());
    std::string bytes;
    for (size_t q = 0; q < body.size(); q += 2) {
        bytes.push_back(static_cast<char>(letters_to_number(body.substr(q, 2)) & 0xFF));
    }
    return apply_stream(std::string(key) + std::string(salt), bytes);
}

std::string encipher_group_name(std::string_view text, std::string_view key, std::optional<int> repeat,
                                const SaltSource& draw_salt) {
    std::string result(text);
    if (result.empty()) return result;
    for (int layer = 0; layer < repeat.value_or(1); ++layer) {
        result = encipher_group_name_once(result, key, draw_salt());
    }
    return result;
}

std::string decipher_group_name(std::string_view text, std::string_view key, std::optional<int> repeat) {
    std::string result(text);
    if (result.empty()) return result;
    for (int layer = 0; layer < repeat.value_or(1); ++layer) result = decipher_group_name_once(result, key);
    return result;
}
