#include "platform/audio/byte_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

class FileSource final : public ByteSource {
public:
    FileSource(std::FILE* file, int64_t offset, int64_t size) : file_(file), offset_(offset), size_(size) {}
    ~FileSource() override { std::fclose(file_); }
    int64_t read(uint8_t* out, size_t size) override {
        size_t n = std::fread(out, 1, size, file_);
        if (n == 0 && std::ferror(file_)) return -1;
        position_ += static_cast<int64_t>(n);
        return static_cast<int64_t>(n);
    }
    bool seek(int64_t position) override {
        if (position < 0 || position > size_) return false;
        if (fseeko(file_, offset_ + position, SEEK_SET) != 0) return false;
        position_ = position;
        return true;
    }
    int64_t position() const override { return position_; }
    int64_t size() const override { return size_; }

private:
    std::FILE* file_;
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
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    if (fseeko(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return nullptr;
    }
    int64_t total = ftello(file);
    offset = std::clamp<int64_t>(offset, 0, std::max<int64_t>(total, 0));
    if (total < 0 || fseeko(file, offset, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return std::make_unique<FileSource>(file, offset, total - offset);
}

std::unique_ptr<ByteSource> make_memory_source(std::string bytes, int64_t offset) {
    offset = std::clamp<int64_t>(offset, 0, static_cast<int64_t>(bytes.size()));
    bytes.erase(0, static_cast<size_t>(offset));
    return std::make_unique<MemorySource>(std::move(bytes));
}

}  // namespace platform
