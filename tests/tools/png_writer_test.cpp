// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "tools/png_writer.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <png.h>
#include <string>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

namespace {

bool failCompression = false; // set by a test to make zlib's compress2 fail

} // namespace

// The test program's compress2 stands in for zlib's, so that a test can make
// it fail as it would when out of memory; else it hands on to zlib's own.
extern "C" int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen,
                         int level) {
    if (failCompression) {
        return Z_MEM_ERROR;
    }
    using Compress = int (*)(Bytef*, uLongf*, const Bytef*, uLong, int);
    static const auto zlibCompress = reinterpret_cast<Compress>(dlsym(RTLD_NEXT, "compress2"));
    return zlibCompress(dest, destLen, source, sourceLen, level);
}

namespace {

// What libpng reads back: an independent decoder, so a misreading of the
// format shared by the writer and its test cannot pass.
struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t fileFormat = 0; // as the file stores it, before any conversion
    std::vector<std::uint8_t> rgba;
};

Decoded decode(const std::vector<std::uint8_t>& png) {
    Decoded out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        ADD_FAILURE() << "libpng: " << image.message;
        return out;
    }
    out.width = image.width;
    out.height = image.height;
    out.fileFormat = image.format;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "libpng: " << image.message;
    } else {
        EXPECT_EQ(image.warning_or_error, 0u) << "libpng: " << image.message;
    }
    png_image_free(&image);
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
        EXPECT_EQ(back.width, static_cast<std::uint32_t>(size.width));
        EXPECT_EQ(back.height, static_cast<std::uint32_t>(size.height));
        // 8-bit RGBA in the file, so reading it as such converts nothing.
        EXPECT_EQ(back.fileFormat, static_cast<std::uint32_t>(PNG_FORMAT_RGBA));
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

TEST(PngWriterTest, FailedCompressionGivesNoImageAndLeavesTheFile) {
    RgbaImage image;
    image.width = 2;
    image.height = 2;
    image.rgba.assign(16, 0x80);
    const std::string path = testing::TempDir() + "png_writer_test_kept.png";
    { std::ofstream(path) << "kept"; }

    failCompression = true;
    const std::vector<std::uint8_t> png = encodePng(image);
    const bool written = writePng(path, image);
    failCompression = false;

    EXPECT_TRUE(png.empty());
    EXPECT_FALSE(written);
    std::ifstream kept(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    std::remove(path.c_str());
}

} // namespace
