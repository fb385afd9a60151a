// Little- and big-endian appends to a byte string, for the file writers.
#pragma once

#include <cstdint>
#include <string>

namespace skin {

inline void put_u8(std::string& out, uint32_t v) { out.push_back(static_cast<char>(v & 0xFF)); }
inline void put_le16(std::string& out, uint32_t v) { put_u8(out, v); put_u8(out, v >> 8); }
inline void put_le32(std::string& out, uint32_t v) { put_le16(out, v); put_le16(out, v >> 16); }
inline void put_be32(std::string& out, uint32_t v) { put_u8(out, v >> 24); put_u8(out, v >> 16); put_u8(out, v >> 8); put_u8(out, v); }

}  // namespace skin
