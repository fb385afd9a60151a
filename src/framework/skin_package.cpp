#include "framework/skin_package.h"

#include "platform/file_io.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr std::string_view package_magic("Zembrol_2015\0\0\0\0\0", 17);
constexpr size_t magic_text_bytes = 12;
constexpr size_t package_prefix_bytes = 17 + 4 + 4;  // magic, entry count, header length
constexpr size_t smallest_record_bytes = 4 + 1 + 12;  // R, empty name with its zero, value1, value2, D
constexpr size_t record_fixed_bytes = 13;             // what R counts besides the name and the data
constexpr std::string_view separator = "@#$---@#$Kj5729@#$---@#$";
constexpr uint32_t block_magic = 0x033E0F0D;
constexpr size_t block_header_bytes = 8;
// "\r\n《music＠XS<<End>>RT＠music》\r\n" in GBK.
constexpr std::string_view marker_line =
    "\r\n\xA1\xB6music\xA3\xC0XS<<End>>RT\xA3\xC0music\xA1\xB7\r\n";
static_assert(marker_line.size() == 33);
// Deflate never expands more than this, so a larger content field is a lie
// that need not be allocated for.
constexpr size_t deflate_max_ratio = 1032;

constexpr auto int32_max = static_cast<size_t>(std::numeric_limits<int32_t>::max());

int32_t read_i32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
    return static_cast<int32_t>(v);
}

void append_i32(std::string& out, int64_t value) {
    auto v = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

std::string_view up_to_zero(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

struct PackageImage {
    std::string header_text;
    std::vector<SkinPackageEntry> entries;
};

// Walks the image with every length checked against the bytes left; any
// damage refuses the whole image.
std::optional<PackageImage> parse_package(std::string_view image) {
    if (image.size() < package_prefix_bytes) return std::nullopt;
    if (image.substr(0, magic_text_bytes) != package_magic.substr(0, magic_text_bytes) ||
        image[magic_text_bytes] != '\0') {
        return std::nullopt;
    }
    int32_t count = read_i32(image, 17);
    int32_t header_length = read_i32(image, 21);
    std::string_view rest = image.substr(package_prefix_bytes);
    if (count < 0 || header_length < 0 || static_cast<size_t>(header_length) > rest.size()) return std::nullopt;

    PackageImage package;
    package.header_text = up_to_zero(rest.substr(0, header_length));
    rest.remove_prefix(header_length);
    if (static_cast<size_t>(count) > rest.size() / smallest_record_bytes) return std::nullopt;
    package.entries.reserve(count);

    for (int32_t i = 0; i < count; ++i) {
        if (rest.size() < 4) return std::nullopt;
        int32_t record_length = read_i32(rest, 0);
        if (record_length < static_cast<int32_t>(record_fixed_bytes) ||
            static_cast<size_t>(record_length) > rest.size() - 4) {
            return std::nullopt;
        }
        std::string_view record = rest.substr(4, record_length);
        size_t name_length = record.find('\0');
        if (name_length == std::string_view::npos || name_length + record_fixed_bytes > record.size()) {
            return std::nullopt;
        }
        size_t fields = name_length + 1;
        int32_t data_length = read_i32(record, fields + 8);
        if (data_length < 0 || name_length + data_length + record_fixed_bytes != record.size()) return std::nullopt;
        package.entries.push_back({.name = std::string(record.substr(0, name_length)),
                                   .value1 = read_i32(record, fields),
                                   .value2 = read_i32(record, fields + 4),
                                   .data = std::string(record.substr(fields + 12))});
        rest.remove_prefix(4 + record.size());
    }
    return package;
}

// Inflates into at most `limit` bytes; nothing when the stream is broken,
// cut short or longer.
std::optional<std::string> inflate_bounded(std::string_view stream, size_t expected, size_t limit) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    // One byte of room past the limit lets a content of exactly `limit` bytes
    // reach its stream end, and shows a longer one for what it is.
    size_t room = limit + 1;
    size_t most = stream.size() > room / deflate_max_ratio ? room : stream.size() * deflate_max_ratio + 64;
    std::string out(std::min({expected + 1, room, most}), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(std::min<size_t>(stream.size(), std::numeric_limits<uInt>::max()));
    size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == out.size()) {
            if (out.size() == room) break;
            out.resize(std::min(room, out.size() * 2));
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - produced, std::numeric_limits<uInt>::max()));
        status = inflate(&z, Z_NO_FLUSH);
        produced = out.size() - z.avail_out;
        if (status == Z_BUF_ERROR && z.avail_out == 0) status = Z_OK;  // output full: grow
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END || produced > limit) return std::nullopt;
    out.resize(produced);
    return out;
}

}  // namespace

void SkinPackage::release() {
    std::string().swap(header_text_);
    std::vector<SkinPackageEntry>().swap(entries_);
}

SkinPackage SkinPackage::clone() const { return *this; }

bool SkinPackage::load_file(const std::filesystem::path& file) {
    std::optional<std::string> image = platform::read_file(file, max_file_bytes);
    return image && load_bytes(*image);
}

bool SkinPackage::load_bytes(std::string_view image) {
    std::optional<PackageImage> package = parse_package(image);
    if (!package) return false;
    header_text_ = std::move(package->header_text);
    entries_ = std::move(package->entries);
    return true;
}

bool SkinPackage::save_file(const std::filesystem::path& file) const {
    std::string image = save_bytes();
    return !image.empty() && platform::write_file_atomic(file, image);
}

std::string SkinPackage::save_bytes() const {
    if (entries_.size() > int32_max || header_text_.size() > int32_max) return {};
    size_t total = package_prefix_bytes + header_text_.size();
    for (const auto& e : entries_) total += smallest_record_bytes + e.name.size() + e.data.size();

    std::string image;
    image.reserve(total);
    image.append(package_magic);
    append_i32(image, static_cast<int64_t>(entries_.size()));
    append_i32(image, static_cast<int64_t>(header_text_.size()));
    image.append(header_text_);
    for (const auto& e : entries_) {
        // Every reader ends the name at its first zero byte.
        std::string_view name = up_to_zero(e.name);
        size_t record_length = name.size() + e.data.size() + record_fixed_bytes;
        if (record_length > int32_max) return {};
        append_i32(image, static_cast<int64_t>(record_length));
        image.append(name).push_back('\0');
        append_i32(image, e.value1);
        append_i32(image, e.value2);
        append_i32(image, static_cast<int64_t>(e.data.size()));
        image.append(e.data);
    }
    return image;
}

void SkinPackage::set_contents(std::string_view header_text, std::vector<SkinPackageEntry> entries) {
    header_text_ = header_text;
    entries_ = std::move(entries);
}

void SkinPackage::add_entry(std::string_view name, std::string_view data, int32_t value1, int32_t value2,
                            std::optional<int32_t> position) {
    int64_t at = position.value_or(entry_count() + 1);
    if (at < 1 || at > int64_t{entry_count()} + 1) return;
    entries_.insert(entries_.begin() + (at - 1), {.name = std::string(name),
                                                  .value1 = value1,
                                                  .value2 = value2,
                                                  .data = scramble_entry_data(data)});
}

std::string SkinPackage::scramble_entry_data(std::string_view data) {
    size_t half = data.size() / 2;
    std::string stored;
    stored.reserve(data.size() + separator.size());
    stored.append(data.substr(half)).append(separator).append(data.substr(0, half));
    return stored;
}

std::string SkinPackage::unscramble_entry_data(std::string_view stored) {
    // The separator stands where scramble put it, so data that holds the
    // separator itself still comes back whole.
    if (stored.size() < separator.size()) return {};
    size_t n = stored.size() - separator.size();
    size_t second_half = n - n / 2;
    if (stored.substr(second_half, separator.size()) != separator) return {};
    std::string data;
    data.reserve(n);
    data.append(stored.substr(second_half + separator.size())).append(stored.substr(0, second_half));
    return data;
}

std::string SkinPackage::read_marker_trailer(std::string_view packed_block) {
    if (packed_block.size() < block_header_bytes ||
        static_cast<uint32_t>(read_i32(packed_block, 0)) != block_magic) {
        return {};
    }
    int32_t content_length = read_i32(packed_block, 4);
    if (content_length <= 0) return {};
    size_t limit = std::min(2 * static_cast<size_t>(content_length), max_content_bytes);
    std::optional<std::string> content =
        inflate_bounded(packed_block.substr(block_header_bytes), static_cast<size_t>(content_length), limit);
    if (!content) return {};
    size_t marker = content->find(marker_line);
    if (marker == std::string::npos) return {};
    return content->substr(marker + marker_line.size());
}

std::string SkinPackage::pack_payload(std::string_view payload) {
    std::string content;
    content.reserve(marker_line.size() + payload.size());
    content.append(marker_line).append(payload);
    if (content.size() > max_content_bytes) return {};
    uLongf packed_length = compressBound(static_cast<uLong>(content.size()));
    std::string block(block_header_bytes + packed_length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(block.data() + block_header_bytes), &packed_length,
                  reinterpret_cast<const Bytef*>(content.data()), static_cast<uLong>(content.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return {};
    }
    block.resize(block_header_bytes + packed_length);
    std::string prefix;
    append_i32(prefix, block_magic);
    append_i32(prefix, static_cast<int64_t>(content.size()));
    block.replace(0, block_header_bytes, prefix);
    return block;
}

std::string SkinPackage::header_text() const { return header_text_; }

void SkinPackage::set_header_text(std::string_view text) { header_text_ = text; }

int32_t SkinPackage::entry_count() const { return static_cast<int32_t>(entries_.size()); }

const SkinPackageEntry* SkinPackage::choose(const SkinEntryChoice& choice, Field own) const {
    if (choice.index && *choice.index >= 1 && *choice.index <= entry_count()) return &entries_[*choice.index - 1];
    auto matches = [&](const SkinPackageEntry& e) {
        return (own == Field::name || !choice.name || e.name == *choice.name) &&
               (own == Field::value1 || !choice.value1 || e.value1 == *choice.value1) &&
               (own == Field::value2 || !choice.value2 || e.value2 == *choice.value2) &&
               (own == Field::data || !choice.data || e.data == *choice.data);
    };
    auto found = std::find_if(entries_.begin(), entries_.end(), matches);
    return found == entries_.end() ? nullptr : &*found;
}

SkinPackageEntry* SkinPackage::choose(const SkinEntryChoice& choice, Field own) {
    return const_cast<SkinPackageEntry*>(std::as_const(*this).choose(choice, own));
}

int32_t SkinPackage::entry_value1(const SkinEntryChoice& choice) const {
    const SkinPackageEntry* e = choose(choice, Field::value1);
    return e ? e->value1 : -1;
}

std::string SkinPackage::entry_name(const SkinEntryChoice& choice) const {
    const SkinPackageEntry* e = choose(choice, Field::name);
    return e ? e->name : std::string();
}

int32_t SkinPackage::entry_value2(const SkinEntryChoice& choice) const {
    const SkinPackageEntry* e = choose(choice, Field::value2);
    return e ? e->value2 : -1;
}

std::string SkinPackage::entry_data(const SkinEntryChoice& choice) const {
    const SkinPackageEntry* e = choose(choice, Field::data);
    return e ? read_marker_trailer(unscramble_entry_data(e->data)) : std::string();
}

bool SkinPackage::set_entry_value1(const SkinEntryChoice& choice, int32_t value1) {
    SkinPackageEntry* e = choose(choice, Field::value1);
    if (e) e->value1 = value1;
    return e != nullptr;
}

bool SkinPackage::set_entry_name(const SkinEntryChoice& choice, std::string_view name) {
    SkinPackageEntry* e = choose(choice, Field::name);
    if (e) e->name = name;
    return e != nullptr;
}

bool SkinPackage::set_entry_value2(const SkinEntryChoice& choice, int32_t value2) {
    SkinPackageEntry* e = choose(choice, Field::value2);
    if (e) e->value2 = value2;
    return e != nullptr;
}

bool SkinPackage::set_entry_data(const SkinEntryChoice& choice, std::string_view data) {
    SkinPackageEntry* e = choose(choice, Field::data);
    if (e) e->data = scramble_entry_data(data);
    return e != nullptr;
}
