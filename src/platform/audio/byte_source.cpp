#include "platform/audio/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Reads at a position instead of seeking a buffered stream: the decoder
// buffers already, and a stream's seek to the end for the size and back cost
// a song's probe two reads of its own.
class FileSource final : public ByteSource {
public:
    FileSource(int file, int64_t offset, int64_t size) : file_(file), offset_(offset), size_(size) {}
    ~FileSource() override { close(file_); }
    int64_t read(uint8_t* out, size_t size) override {
        ssize_t n = 0;
        do {
            n = pread(file_, out, size, offset_ + position_);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return -1;
        position_ += n;
        return n;
    }
    bool seek(int64_t position) override {
        if (position < 0 || position > size_) return false;
        position_ = position;
        return true;
    }
    int64_t position() const override { return position_; }
    int64_t size() const override { return size_; }

private:
    int file_;
    int64_t offset_;
    int64_t size_;
    int64_t position_ = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
    int64_t read(uint8_t* out, size_t size) override {
        size_t n = std::min(size, bytes_.size() - position_);
        std::memcpy(out, bytes_.data() + position_, n);
        position_ += n;
        return static_cast<int64_t>(n);
    }
    bool seek(int64_t position) override {
        if (position < 0 || static_cast<size_t>(position) > bytes_.size()) return false;
        position_ = static_cast<size_t>(position);
        return true;
    }
    int64_t position() const override { return static_cast<int64_t>(position_); }
    int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }

private:
    std::string bytes_;
    size_t position_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> open_file_source(const std::filesystem::path& path, int64_t offset) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;  // a pipe would block the open
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return nullptr;
    struct stat info {};
    if (fstat(file, &info) != 0) {
        close(file);
        return nullptr;
    }
    const int64_t total = info.st_size;
    offset = std::clamp<int64_t>(offset, 0, total);
    return std::make_unique<FileSource>(file, offset, total - offset);
}

std::unique_ptr<ByteSource> make_memory_source(std::string bytes, int64_t offset) {
    offset = std::clamp<int64_t>(offset, 0, static_cast<int64_t>(bytes.size()));
    bytes.erase(0, static_cast<size_t>(offset));
    return std::make_unique<MemorySource>(std::move(bytes));
}

}  // namespace platform
