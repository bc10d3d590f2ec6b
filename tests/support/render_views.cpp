#include "tests/support/render_views.h"

#include "render/blit.h"

void bindView(ImageView& view, std::uint16_t* pixels, std::int32_t width, std::int32_t height,
              std::int32_t pitch) {
    view.release();
    view.pixels = pixels;
    view.width = width;
    view.height = height;
    view.pitch = pitch;
}

void resetViews() {
    screenView.release();
    sheetView.release();
    maskView.release();
    tintRed = false;
}

void GameViews::bind() {
    resetViews();
    sheet = PRISTINE_SHEET; // an earlier bind's buildMask has cleared the key

    bindView(screenView, screen.data(), SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH);
    bindView(sheetView, sheet.data(), SHEET_WIDTH, SHEET_HEIGHT, SHEET_WIDTH);
    buildMask();
}
