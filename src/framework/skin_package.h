// SkinPackage: the archive (index.skn) that holds every skin picture and
// cursor file, read, built and written whole in memory. An entry's data is kept
// in stored form (its halves swapped around a separator); behind that is a
// packed block (magic, content length, zlib stream) whose content holds a
// marker line before the payload, the file's own bytes.
//
// Readers check every length against the bytes present: a damaged package
// loads nothing and the previous contents stay. Inflating never produces more
// than max_content_bytes.
//
// No lock: filled on one thread, then any number of threads may call the const
// operations at once (nothing is cached).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SkinPackageEntry {
    std::string name;  // key such as "\cur\Arrow.cur", compared byte for byte
    int32_t value1 = 0;
    int32_t value2 = 0;
    std::string data;  // stored form
};

// Which entry an operation works on: an index from 1 to the entry count wins;
// otherwise the first entry that matches every given key (data is compared in
// stored form), the first entry when no key is given. The key of the field an
// operation reads or writes takes no part.
struct SkinEntryChoice {
    std::optional<int32_t> index = std::nullopt;
    std::optional<std::string> name = std::nullopt;
    std::optional<int32_t> value1 = std::nullopt;
    std::optional<int32_t> value2 = std::nullopt;
    std::optional<std::string> data = std::nullopt;
};

class SkinPackage {
public:
    static constexpr size_t max_content_bytes = size_t{64} << 20;
    static constexpr size_t max_file_bytes = size_t{512} << 20;

    void release();
    SkinPackage clone() const;

    // True when the whole package was read; otherwise nothing changes. The
    // file is only read, so a read-only install loads. Bytes after the last
    // record are ignored.
    bool load_file(const std::filesystem::path& file);
    bool load_bytes(std::string_view image);
    // Written to a temporary file and renamed into place.
    bool save_file(const std::filesystem::path& file) const;
    // The package's file image; empty when a length does not fit its field.
    std::string save_bytes() const;

    // Entries are taken as already in stored form.
    void set_contents(std::string_view header_text, std::vector<SkinPackageEntry> entries = {});
    // Inserts at a 1-based position from 1 to count + 1, appends when none is
    // given; any other position adds nothing.
    void add_entry(std::string_view name, std::string_view data = {}, int32_t value1 = 0, int32_t value2 = 0,
                   std::optional<int32_t> position = std::nullopt);

    static std::string scramble_entry_data(std::string_view data);
    // The data, or empty bytes when the separator is not where scramble puts it.
    static std::string unscramble_entry_data(std::string_view stored);
    // The payload behind the marker line of a packed block; empty when the
    // block does not inflate or holds no marker line.
    static std::string read_marker_trailer(std::string_view packed_block);
    // The packed block whose content is the marker line and then `payload`.
    static std::string pack_payload(std::string_view payload);

    std::string header_text() const;
    void set_header_text(std::string_view text);
    int32_t entry_count() const;

    // −1, empty text or empty bytes when no entry is chosen.
    int32_t entry_value1(const SkinEntryChoice& choice) const;
    std::string entry_name(const SkinEntryChoice& choice) const;
    int32_t entry_value2(const SkinEntryChoice& choice) const;
    // The payload of the entry, unscrambled and inflated on every call.
    std::string entry_data(const SkinEntryChoice& choice) const;

    // False, changing nothing, when no entry is chosen.
    bool set_entry_value1(const SkinEntryChoice& choice, int32_t value1);
    bool set_entry_name(const SkinEntryChoice& choice, std::string_view name);
    bool set_entry_value2(const SkinEntryChoice& choice, int32_t value2);
    // The entry keeps the stored form of `data`.
    bool set_entry_data(const SkinEntryChoice& choice, std::string_view data);

private:
    enum class Field { value1, name, value2, data };
    // `own` is the field the operation reads or writes: its key is ignored.
    const SkinPackageEntry* choose(const SkinEntryChoice& choice, Field own) const;
    SkinPackageEntry* choose(const SkinEntryChoice& choice, Field own);

    std::string header_text_;
    std::vector<SkinPackageEntry> entries_;
};
