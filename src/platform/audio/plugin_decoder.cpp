#include "platform/audio/plugin_decoder.h"

#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "platform/audio/decoder_plugin_api.h"

namespace platform {
namespace {

constexpr int64_t max_plugin_input = int64_t{64} << 20;  // whole files pass in memory

class PluginDecoder final : public Decoder {
public:
    PluginDecoder(const PlayerDecoderPlugin* api, void* handle) : api_(api), handle_(handle) {}
    ~PluginDecoder() override { api_->close(handle_); }
    int rate() const override { return api_->rate(handle_); }
    int channels() const override { return api_->channels(handle_); }
    int64_t length_frames() const override { return api_->length_frames(handle_); }
    int read(float* stereo, int frames) override { return std::max(0, api_->read(handle_, stereo, frames)); }
    bool seek(int64_t frame) override { return frame >= 0 && api_->seek(handle_, frame) == 1; }

private:
    const PlayerDecoderPlugin* api_;
    void* handle_;
};

// The library is never unloaded: a decoder may outlive every other use of it.
class LoadedPlugin final : public DecoderPlugin {
public:
    explicit LoadedPlugin(const PlayerDecoderPlugin* api) : api_(api) {}

    std::unique_ptr<Decoder> open(ByteSource& source) const override {
        int64_t size = source.size();
        if (size <= 0 || size > max_plugin_input || !source.seek(0)) return nullptr;
        std::string bytes(static_cast<size_t>(size), '\0');
        int64_t got = 0;
        while (got < size) {
            int64_t n = source.read(reinterpret_cast<uint8_t*>(bytes.data()) + got, static_cast<size_t>(size - got));
            if (n <= 0) break;
            got += n;
        }
        source.seek(0);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        if (got != size || api_->probe(data, bytes.size()) != 1) return nullptr;
        void* handle = api_->open(data, bytes.size());
        if (!handle) return nullptr;
        auto decoder = std::make_unique<PluginDecoder>(api_, handle);
        if (decoder->rate() <= 0 || decoder->rate() > 768000 || decoder->channels() <= 0) return nullptr;
        return decoder;
    }

private:
    const PlayerDecoderPlugin* api_;
};

}  // namespace

std::shared_ptr<DecoderPlugin> load_decoder_plugin(const std::filesystem::path& library) {
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    auto entry = reinterpret_cast<PlayerDecoderPluginEntry>(dlsym(handle, PLAYER_DECODER_PLUGIN_ENTRY));
    const PlayerDecoderPlugin* api = entry ? entry() : nullptr;
    if (!api || api->version != PLAYER_DECODER_PLUGIN_VERSION || !api->probe || !api->open || !api->rate ||
        !api->channels || !api->length_frames || !api->read || !api->seek || !api->close) {
        dlclose(handle);
        return nullptr;
    }
    return std::make_shared<LoadedPlugin>(api);
}

}  // namespace platform
