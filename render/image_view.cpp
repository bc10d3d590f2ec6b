#include "render/image_view.h"

// Constructed in this order before main, destroyed in reverse after it.
ImageView screenView;
ImageView sheetView;
ImageView maskView;

ImageView::~ImageView() {
    if (pixels != nullptr && ownsPixels) {
        delete[] pixels;
    }
    pixels = nullptr;
    width = 0;
    height = 0;
    pitch = 0;
    ownsPixels = false;
}

bool ImageView::inBounds(std::int32_t x, std::int32_t y) const {
    return x >= 0 && x < width && y >= 0 && y < height;
}

void ImageView::replaceColor(std::uint16_t /*from*/, std::uint16_t /*to*/) {}

void ImageView::fill(std::uint16_t color) {
    for (std::int32_t row = 0; row < height; ++row) {
        std::uint16_t* line = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        for (std::int32_t col = 0; col < width; ++col) {
            line[col] = color;
        }
    }
}

void buildMask() {}
