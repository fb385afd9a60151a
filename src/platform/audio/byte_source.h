// Where a stream's encoded bytes come from: a file, a copy in memory or a
// download in progress. Read by one decoder at a time; the network source is
// also filled by its downloader thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Bytes read into `out`; 0 at the end; -1 on failure.
    virtual int64_t read(uint8_t* out, size_t size) = 0;
    virtual bool seek(int64_t position) = 0;
    virtual int64_t position() const = 0;
    // Total size in bytes; -1 when unknown.
    virtual int64_t size() const = 0;
    // Bytes received so far (the whole size for files and memory).
    virtual int64_t available() const { return size(); }
    // False while a download cannot yet serve `ahead` bytes past the position.
    virtual bool ready(int64_t /*ahead*/) const { return true; }
    // True when the bytes can be read without waiting (local files and memory).
    virtual bool is_local() const { return true; }
};

// The file from `offset` on; null when it cannot be opened.
std::unique_ptr<ByteSource> open_file_source(const std::filesystem::path& path, int64_t offset);
// A private copy of the bytes from `offset` on.
std::unique_ptr<ByteSource> make_memory_source(std::string bytes, int64_t offset);

}  // namespace platform
