#include "icon_file_writer.h"

#include "byte_writer.h"

namespace skin {
namespace {

std::string dib_of(const IconImage& image) {
    std::string out;
    const int w = image.width, h = image.height;
    const size_t mask_stride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    put_le32(out, 40);
    put_le32(out, w);
    put_le32(out, 2 * h);  // colour rows and mask rows
    put_le16(out, 1);
    put_le16(out, 32);
    put_le32(out, 0);
    put_le32(out, static_cast<uint32_t>(static_cast<size_t>(w) * h * 4 + mask_stride * h));
    for (int i = 0; i < 4; ++i) put_le32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) put_le32(out, image.straight_argb[static_cast<size_t>(y) * w + x]);
    }
    for (int y = h - 1; y >= 0; --y) {
        std::string row(mask_stride, '\0');
        for (int x = 0; x < w; ++x) {
            if ((image.straight_argb[static_cast<size_t>(y) * w + x] >> 24) == 0) row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
        }
        out += row;
    }
    return out;
}

void put_riff_chunk(std::string& out, const char* tag, const std::string& body) {
    out.append(tag, 4);
    put_le32(out, static_cast<uint32_t>(body.size()));
    out += body;
    if (body.size() % 2) out.push_back('\0');
}

}  // namespace

std::string write_icon_file(IconFileKind kind, const std::vector<IconImage>& images) {
    std::string out;
    put_le16(out, 0);
    put_le16(out, static_cast<uint16_t>(kind));
    put_le16(out, static_cast<uint32_t>(images.size()));
    std::vector<std::string> bodies;
    for (const IconImage& image : images) bodies.push_back(image.as_png ? image.png : dib_of(image));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        put_u8(out, image.width >= 256 ? 0 : image.width);
        put_u8(out, image.height >= 256 ? 0 : image.height);
        put_u8(out, 0);  // no palette
        put_u8(out, 0);
        if (kind == IconFileKind::Cursor) {
            put_le16(out, image.hotspot_x);
            put_le16(out, image.hotspot_y);
        } else {
            put_le16(out, 1);   // planes
            put_le16(out, 32);  // bits per pixel
        }
        put_le32(out, static_cast<uint32_t>(bodies[i].size()));
        put_le32(out, offset);
        offset += static_cast<uint32_t>(bodies[i].size());
    }
    for (const std::string& body : bodies) out += body;
    return out;
}

std::string write_animated_cursor(const std::vector<std::string>& frames, int jiffies) {
    std::string header;
    put_le32(header, 36);
    put_le32(header, static_cast<uint32_t>(frames.size()));  // frames
    put_le32(header, static_cast<uint32_t>(frames.size()));  // steps
    for (int i = 0; i < 4; ++i) put_le32(header, 0);         // size and depth come from the frames
    put_le32(header, jiffies);
    put_le32(header, 1);  // the frames are icon files

    std::string list = "fram";
    for (const std::string& frame : frames) put_riff_chunk(list, "icon", frame);

    std::string body = "ACON";
    put_riff_chunk(body, "anih", header);
    put_riff_chunk(body, "LIST", list);
    std::string out = "RIFF";
    put_le32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

}  // namespace skin
