// The bytes of each song's media, made once on first request and kept: its
// tone as MP3 or WAV and its PNG picture. Any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "catalogue.h"

namespace catalogue {

class MediaStore {
public:
    // `extension` is "mp3", "wav" or "png"; null for any other, or for MP3
    // when this FFmpeg has no MP3 encoder.
    std::shared_ptr<const std::string> bytes(const Song& song, std::string_view extension);

private:
    std::mutex mutex_;  // guards made_
    std::map<std::string, std::shared_ptr<const std::string>> made_;
};

}  // namespace catalogue
