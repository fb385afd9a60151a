#include "platform/audio/midi_timeline.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool has(size_t n) const { return bytes_.size() - at_ >= n; }
    size_t left() const { return bytes_.size() - at_; }
    uint32_t be(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | static_cast<uint8_t>(bytes_[at_++]);
        return v;
    }
    uint8_t byte() { return static_cast<uint8_t>(bytes_[at_++]); }
    std::optional<uint32_t> varlen() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!has(1)) return std::nullopt;
            uint8_t b = byte();
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        return std::nullopt;
    }
    void skip(size_t n) { at_ += n; }
    std::string_view take(size_t n) {
        auto part = bytes_.substr(at_, n);
        at_ += n;
        return part;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

struct TempoChange {
    int64_t tick;
    uint32_t microseconds_per_quarter;
};

// Reads one track's events; false when the track is damaged.
bool read_track(std::string_view track, std::vector<TempoChange>& tempos, int64_t& end_tick) {
    Reader in(track);
    int64_t tick = 0;
    uint8_t running = 0;
    while (in.has(1)) {
        auto delta = in.varlen();
        if (!delta || !in.has(1)) return false;
        tick += *delta;
        uint8_t status = in.byte();
        if (status == 0xFF) {
            if (!in.has(1)) return false;
            uint8_t type = in.byte();
            auto length = in.varlen();
            if (!length || !in.has(*length)) return false;
            if (type == 0x51 && *length == 3) {
                tempos.push_back({tick, in.be(3)});
            } else {
                in.skip(*length);
            }
            if (type == 0x2F) break;  // end of track
        } else if (status == 0xF0 || status == 0xF7) {
            auto length = in.varlen();
            if (!length || !in.has(*length)) return false;
            in.skip(*length);
        } else {
            size_t data_bytes;
            if (status & 0x80) {
                running = status;
                data_bytes = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
            } else {
                if (!running) return false;
                data_bytes = ((running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0) ? 0 : 1;  // status was data
            }
            if (!in.has(data_bytes)) return false;
            in.skip(data_bytes);
        }
    }
    end_tick = std::max(end_tick, tick);
    return true;
}

}  // namespace

double MidiTimeline::seconds_at(int64_t tick) const {
    auto it =
        std::upper_bound(tempos.begin(), tempos.end(), tick, [](int64_t t, const Tempo& x) { return t < x.tick; });
    const Tempo& tempo = *std::prev(it);
    return tempo.seconds + static_cast<double>(tick - tempo.tick) * tempo.seconds_per_tick;
}

int64_t MidiTimeline::tick_at(double seconds) const {
    auto it =
        std::upper_bound(tempos.begin(), tempos.end(), seconds, [](double s, const Tempo& x) { return s < x.seconds; });
    const Tempo& tempo = *std::prev(it);
    return tempo.tick + static_cast<int64_t>(std::floor((seconds - tempo.seconds) / tempo.seconds_per_tick));
}

std::optional<MidiTimeline> read_midi_timeline(std::string_view bytes) {
    Reader in(bytes);
    if (!in.has(14) || in.take(4) != "MThd") return std::nullopt;
    uint32_t header_length = in.be(4);
    if (header_length < 6 || !in.has(header_length)) return std::nullopt;
    in.be(2);  // format
    uint32_t tracks = in.be(2);
    uint32_t division = in.be(2);
    in.skip(header_length - 6);
    double seconds_per_tick_base;  // per microsecond of quarter for metrical time
    bool smpte = division & 0x8000;
    if (smpte) {
        int frames = -static_cast<int8_t>(division >> 8);
        int per_frame = division & 0xFF;
        if (frames <= 0 || per_frame == 0) return std::nullopt;
        seconds_per_tick_base = 1.0 / (frames * per_frame);
    } else {
        if (division == 0) return std::nullopt;
        seconds_per_tick_base = 1e-6 / division;
    }
    std::vector<TempoChange> changes;
    int64_t end_tick = 0;
    for (uint32_t t = 0; t < tracks; ++t) {
        if (!in.has(8)) return std::nullopt;
        std::string_view id = in.take(4);
        uint32_t length = in.be(4);
        if (!in.has(length)) return std::nullopt;
        std::string_view track = in.take(length);
        if (id == "MTrk" && !read_track(track, changes, end_tick)) return std::nullopt;
    }
    MidiTimeline timeline;
    timeline.end_tick = end_tick;
    std::stable_sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
    double per_tick = smpte ? seconds_per_tick_base : seconds_per_tick_base * 500000;  // 120 bpm until told
    timeline.tempos.push_back({0, 0, per_tick});
    for (const TempoChange& change : changes) {
        if (smpte || change.microseconds_per_quarter == 0) continue;
        MidiTimeline::Tempo& last = timeline.tempos.back();
        double seconds = last.seconds + static_cast<double>(change.tick - last.tick) * last.seconds_per_tick;
        double next = seconds_per_tick_base * change.microseconds_per_quarter;
        if (change.tick == last.tick)
            last.seconds_per_tick = next;
        else
            timeline.tempos.push_back({change.tick, seconds, next});
    }
    return timeline;
}

}  // namespace platform
