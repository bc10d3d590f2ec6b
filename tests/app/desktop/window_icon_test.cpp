// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "app/desktop/window_icon.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "render/image_view.h"
#include "render/sprite_sheet.h"
#include "tests/support/render_views.h"

namespace {

// Before the first frame, as the game draws its window's icon: the first
// frame must then find the sheet unbound and as built in, or it would skip
// its set-up and build its mask from a sheet whose key pixels are gone.
TEST(WindowIconTest, LeavesTheSheetAndEveryViewAsTheFirstFrameExpects) {
    resetViews();
    spriteSheetPixels = PRISTINE_SHEET;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    setWindowIcon();
    SDL_Quit();
    EXPECT_TRUE(spriteSheetPixels == PRISTINE_SHEET) << "the built-in sheet was changed";
    for (const ImageView* view : {&screenView, &sheetView, &maskView}) {
        EXPECT_EQ(view->pixels, nullptr);
        EXPECT_EQ(view->width, 0);
        EXPECT_FALSE(view->ownsPixels);
    }
}

} // namespace
