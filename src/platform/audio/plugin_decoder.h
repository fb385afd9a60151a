// Decoder plug-ins loaded at run time (dlopen). A plug-in stays loaded for
// the process; each of its decoders runs on one thread at a time.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/decoder.h"

namespace platform {

class DecoderPlugin {
public:
    virtual ~DecoderPlugin() = default;
    // Null when the plug-in does not recognise or cannot decode the bytes.
    virtual std::unique_ptr<Decoder> open(ByteSource& source) const = 0;
};

// Null when the library is missing or exports no compatible entry.
std::shared_ptr<DecoderPlugin> load_decoder_plugin(const std::filesystem::path& library);

}  // namespace platform
