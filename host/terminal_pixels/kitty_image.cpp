/*
 * Turns an image of palette colours into the escape sequences of the kitty graphics protocol. The
 * pixels are widened to RGB, compressed, written as base64 and cut into chunks, of which the first
 * also carries the image's description.
 */
#include "host/terminal_pixels/kitty_image.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "host/common/pc_palette.h"

namespace vorn::host {

namespace {

// Base64 characters of payload in one chunk, as the protocol asks.
constexpr std::size_t chunk_size = 4096;

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::string_view digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // One or two bytes at the end still make four characters: the single byte 0x4D gives
        // "TQ==".
        const std::size_t left = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= bytes[i + 2];
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= left ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

std::vector<std::uint8_t> compressed_rgb(const PixelImage& image) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.colors.size() * 3);
    for (const std::uint8_t color : image.colors) {
        const Rgb& shown = pc_palette[color];
        rgb.insert(rgb.end(), {shown.r, shown.g, shown.b});
    }
    // Room for the worst case; compress2 then sets size to the bytes it wrote, and the buffer is
    // cut to that.
    uLongf size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<std::uint8_t> packed(size);
    // The fastest level: the picture is large flat areas, which it packs nearly as well.
    if (compress2(packed.data(), &size, rgb.data(), static_cast<uLong>(rgb.size()), 1) != Z_OK)
        throw std::runtime_error("zlib cannot compress the image");
    packed.resize(size);
    return packed;
}

}  // namespace

std::string encode_kitty(const PixelImage& image, int id) {
    const std::string payload = base64(compressed_rgb(image));
    std::string out;
    out.reserve(payload.size() + payload.size() / chunk_size * 16 + 96);
    for (std::size_t at = 0; at < payload.size(); at += chunk_size) {
        // 10000 characters go as 4096, 4096 and 1808. With exactly 8192 the second chunk is the
        // last, so no empty one follows. The chunk size is a multiple of 4, which keeps base64
        // groups whole.
        const bool last = at + chunk_size >= payload.size();
        out += "\x1b_G";
        // Later chunks carry only the m key, which says whether more follow. The fixed placement
        // p=1 lets a resent image take the old one's place.
        if (at == 0) {
            out += "a=T,f=24,o=z,s=" + std::to_string(image.width) +
                   ",v=" + std::to_string(image.height) + ",i=" + std::to_string(id) +
                   ",p=1,C=1,q=2,";
        }
        out += last ? "m=0;" : "m=1;";
        out.append(payload, at, chunk_size);
        out += "\x1b\\";
    }
    return out;
}

std::string delete_kitty(int id) {
    return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\";
}

}  // namespace vorn::host
