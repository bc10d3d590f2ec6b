#include "tools/png_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

namespace {

std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | std::uint32_t{b[at + 3]};
}

std::uint32_t crcOf(const std::uint8_t* data, std::size_t size) {
    return static_cast<std::uint32_t>(::crc32(0, data, static_cast<uInt>(size)));
}

// Reads back what encodePng wrote, checking every structure on the way:
// signature, chunk CRCs, the header, the zlib stream, and one filter byte
// before each scanline.
struct Decoded {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

Decoded decode(const std::vector<std::uint8_t>& png) {
    Decoded out;
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    std::vector<std::string> types;
    std::vector<std::uint8_t> idat;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = bigEndian(png, at);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        types.push_back(type);
        EXPECT_EQ(bigEndian(png, at + 8 + length), crcOf(png.data() + at + 4, length + 4)) << type;
        if (type == "IHDR") {
            out.width = static_cast<std::int32_t>(bigEndian(png, at + 8));
            out.height = static_cast<std::int32_t>(bigEndian(png, at + 12));
            EXPECT_EQ(std::vector<std::uint8_t>(png.begin() + static_cast<std::ptrdiff_t>(at + 16),
                                                png.begin() + static_cast<std::ptrdiff_t>(at + 21)),
                      (std::vector<std::uint8_t>{8, 6, 0, 0, 0}));
        } else if (type == "IDAT") {
            idat.insert(idat.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                        png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        }
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    const auto rowBytesOfHeader = static_cast<std::size_t>(out.width) * 4;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(out.height) * (rowBytesOfHeader + 1));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
    EXPECT_EQ(rawSize, raw.size());

    const auto rowBytes = static_cast<std::size_t>(out.width) * 4;
    EXPECT_EQ(raw.size(), static_cast<std::size_t>(out.height) * (rowBytes + 1));
    for (std::size_t row = 0; row * (rowBytes + 1) < raw.size(); ++row) {
        const auto start = raw.begin() + static_cast<std::ptrdiff_t>(row * (rowBytes + 1));
        EXPECT_EQ(*start, 0) << "filter of row " << row;
        out.rgba.insert(out.rgba.end(), start + 1,
                        start + 1 + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return out;
}

TEST(PngWriterTest, ImagesReadBackUnchanged) {
    const struct { std::int32_t width, height; } sizes[] = {{1, 1}, {3, 2}, {960, 256}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        RgbaImage image;
        image.width = size.width;
        image.height = size.height;
        for (std::int32_t i = 0; i < size.width * size.height * 4; ++i) {
            image.rgba.push_back(static_cast<std::uint8_t>(i * 7 + i / 13));
        }
        const Decoded back = decode(encodePng(image));
        EXPECT_EQ(back.width, size.width);
        EXPECT_EQ(back.height, size.height);
        EXPECT_EQ(back.rgba, image.rgba);
    }
}

TEST(PngWriterTest, Rgb565FieldsWidenToFullBytes) {
    const struct {
        std::uint16_t pixel;
        std::array<std::uint8_t, 4> rgba;
    } cases[] = {
        {0x0000, {0, 0, 0, 255}},   {0xFFFF, {255, 255, 255, 255}},
        {0xF800, {255, 0, 0, 255}}, {0x07E0, {0, 255, 0, 255}},
        {0x001F, {0, 0, 255, 255}}, {0x8410, {132, 130, 132, 255}}, // half of each field
        {0x0821, {8, 4, 8, 255}},                                   // the lowest step of each field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pixel);
        EXPECT_EQ(rgbaFromRgb565(c.pixel), c.rgba);
    }
}

} // namespace
