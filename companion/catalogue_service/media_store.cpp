#include "media_store.h"

#include "png_picture.h"
#include "tone_audio.h"

namespace catalogue {

std::shared_ptr<const std::string> MediaStore::bytes(const Song& song, std::string_view extension) {
    std::string key = song.id + "." + std::string(extension);
    {
        std::lock_guard lock(mutex_);
        if (auto it = made_.find(key); it != made_.end()) return it->second;
    }
    // Made outside the lock: an MP3 takes a moment and other requests go on.
    std::shared_ptr<const std::string> made;
    ToneSpec tone{song.tone_hz, song.seconds};
    if (extension == "wav") {
        made = std::make_shared<const std::string>(make_wav_tone(tone));
    } else if (extension == "mp3") {
        auto mp3 = make_mp3_tone(tone);
        if (!mp3) return nullptr;
        made = std::make_shared<const std::string>(std::move(*mp3));
    } else if (extension == "png") {
        made = std::make_shared<const std::string>(draw_picture_png(song.id));
    } else {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    return made_.emplace(key, made).first->second;
}

}  // namespace catalogue
