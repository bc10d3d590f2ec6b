// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

#include "render/sprite_sheet.h"

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/render_views.h"

// The art as painted (PRISTINE_SHEET, a compile-time copy), checked against
// the sheet's layout written out here once more by hand.

namespace {

constexpr std::uint16_t KEY = 0xFFFF;
constexpr std::uint16_t BLACK = 0x0000;
constexpr std::uint16_t RED = 0xF800;
constexpr std::uint16_t PALE_YELLOW = 0xFFF0;

// Main colour by face value, 7 the floor tile.
constexpr std::array<std::uint16_t, 8> MAIN = {0,      0x043F, 0xFFF0, 0xF81F,
                                               0x07E0, 0xC638, 0xFC28, 0x87FF};

struct Rect {
    std::int32_t x, y, w, h;
};
Rect topRect(std::int32_t v) {
    return {(v - 1) * 33, 0, 33, 19};
}
Rect leftRect(std::int32_t v) {
    return {(v - 1) * 33, 22, 19, 28};
}
Rect rightRect(std::int32_t v) {
    return {v * 33 - 14, 19, 14, 31};
}
constexpr Rect PLAYER = {198, 20, 33, 31};
constexpr Rect BAND = {0, 52, 198, 12};

// Opaque columns first .. last per row; {-1, -1}: none.
struct Cols {
    std::int32_t first, last;
};
const std::vector<Cols> TOP_COLS = {
    {14, 15}, {13, 17}, {11, 19}, {10, 21}, {9, 24}, {7, 26}, {6, 28},  {5, 30},  {4, 32},  {2, 31},
    {1, 30},  {0, 28},  {2, 27},  {4, 26},  {6, 24}, {8, 23}, {11, 22}, {13, 21}, {15, 19},
};
const std::vector<Cols> LEFT_COLS = {
    {-1, -1}, {0, 1},  {0, 3},  {0, 5},  {0, 7},  {0, 10},  {0, 12},  {0, 14},  {0, 16}, {0, 18},
    {0, 18},  {0, 18}, {0, 18}, {0, 18}, {0, 18}, {0, 18},  {0, 18},  {0, 18},  {0, 18}, {0, 18},
    {0, 18},  {2, 18}, {4, 18}, {6, 18}, {8, 18}, {11, 18}, {13, 18}, {15, 18},
};
const std::vector<Cols> RIGHT_COLS = {
    {-1, -1}, {13, 13}, {12, 13}, {10, 13}, {9, 13}, {8, 13}, {6, 13}, {5, 13},
    {4, 13},  {3, 13},  {1, 13},  {0, 13},  {0, 13}, {0, 13}, {0, 13}, {0, 13},
    {0, 13},  {0, 13},  {0, 13},  {0, 13},  {0, 13}, {0, 12}, {0, 11}, {0, 9},
    {0, 8},   {0, 7},   {0, 5},   {0, 4},   {0, 3},  {0, 2},  {0, 0},
};

bool inRect(Rect r, std::int32_t x, std::int32_t y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

bool inSilhouette(const std::vector<Cols>& cols, std::int32_t c, std::int32_t r) {
    return c >= cols[static_cast<std::size_t>(r)].first &&
           c <= cols[static_cast<std::size_t>(r)].last;
}

struct Sprite {
    const char* name;
    std::int32_t value;
    Rect rect;
    const std::vector<Cols>* cols;
};

std::vector<Sprite> dieSprites() {
    std::vector<Sprite> sprites;
    for (std::int32_t v = 1; v <= 7; ++v) {
        sprites.push_back({v == 7 ? "floor" : "top", v, topRect(v), &TOP_COLS});
    }
    for (std::int32_t v = 1; v <= 6; ++v) {
        sprites.push_back({"left", v, leftRect(v), &LEFT_COLS});
        sprites.push_back({"right", v, rightRect(v), &RIGHT_COLS});
    }
    return sprites;
}

TEST(SpriteSheetTest, SilhouettesFollowTheirRowTables) {
    for (const Sprite& s : dieSprites()) {
        SCOPED_TRACE(testing::Message() << s.name << " " << s.value);
        for (std::int32_t r = 0; r < s.rect.h; ++r) {
            for (std::int32_t c = 0; c < s.rect.w; ++c) {
                const bool opaque = pristineAt(s.rect.x + c, s.rect.y + r) != KEY;
                EXPECT_EQ(opaque, inSilhouette(*s.cols, c, r)) << "column " << c << " row " << r;
            }
        }
    }
}

// The key never inside a silhouette follows from the test above; here, what
// is inside.
TEST(SpriteSheetTest, EachSpriteUsesOnlyItsMainColourAndBlack) {
    for (const Sprite& s : dieSprites()) {
        SCOPED_TRACE(testing::Message() << s.name << " " << s.value);
        std::set<std::uint16_t> colours;
        for (std::int32_t r = 0; r < s.rect.h; ++r) {
            for (std::int32_t c = 0; c < s.rect.w; ++c) {
                if (inSilhouette(*s.cols, c, r)) {
                    colours.insert(pristineAt(s.rect.x + c, s.rect.y + r));
                }
            }
        }
        EXPECT_EQ(colours,
                  (std::set<std::uint16_t>{MAIN[static_cast<std::size_t>(s.value)], BLACK}));
    }
    for (std::int32_t y = BAND.y; y < BAND.y + BAND.h; ++y) {
        for (std::int32_t x = BAND.x; x < BAND.x + BAND.w; ++x) {
            ASSERT_EQ(pristineAt(x, y), 0xFFE0) << "band pixel " << x << "," << y;
        }
    }
}

// No blit reads there; the sheet holds the key, but for a two-pixel black tip
// below each rhombus (row 19) and each left side (row 50), under the die's
// front corner.
TEST(SpriteSheetTest, OutsideTheSpritesOnlyTheTipsAreOpaque) {
    std::vector<Rect> used = {PLAYER, BAND};
    for (const Sprite& s : dieSprites()) {
        used.push_back(s.rect);
    }
    for (std::int32_t y = 0; y < SHEET_HEIGHT; ++y) {
        for (std::int32_t x = 0; x < SHEET_WIDTH; ++x) {
            bool inside = false;
            for (const Rect& r : used) {
                inside = inside || inRect(r, x, y);
            }
            if (inside) {
                continue;
            }
            const std::int32_t block = x / 33;
            const bool tipColumn = x % 33 == 17 || x % 33 == 18;
            const bool tip = tipColumn && ((y == 19 && block <= 6) || (y == 50 && block <= 5));
            EXPECT_EQ(pristineAt(x, y), tip ? BLACK : KEY) << "pixel " << x << "," << y;
        }
    }
}

// A die of one value as the sprite blits put it together on the screen: left
// side, right side, then the top over them, relative to the anchor at canvas
// (19, 38). Each pixel remembers which face drew it last.
struct DieCanvas {
    static constexpr std::int32_t W = 33;
    static constexpr std::int32_t H = 38;
    enum Face { None, Top, Left, Right };
    std::array<Face, W * H> owner{};
    std::array<std::uint16_t, W * H> colour{};

    explicit DieCanvas(std::int32_t value, bool withSides = true) {
        if (withSides) {
            paint(leftRect(value), 0, 10, Left);
            paint(rightRect(value), 19, 7, Right);
        }
        paint(topRect(value), 0, 0, Top);
    }
    void paint(Rect r, std::int32_t atX, std::int32_t atY, Face face) {
        for (std::int32_t y = 0; y < r.h; ++y) {
            for (std::int32_t x = 0; x < r.w; ++x) {
                const std::uint16_t p = pristineAt(r.x + x, r.y + y);
                if (p != KEY) {
                    owner[index(atX + x, atY + y)] = face;
                    colour[index(atX + x, atY + y)] = p;
                }
            }
        }
    }
    static std::size_t index(std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(y * W + x);
    }
    Face ownerAt(std::int32_t x, std::int32_t y) const {
        return x < 0 || x >= W || y < 0 || y >= H ? None : owner[index(x, y)];
    }
    bool isBlack(std::int32_t x, std::int32_t y) const {
        return ownerAt(x, y) != None && colour[index(x, y)] == BLACK;
    }

    // Black pips of one face: 8-connected black areas of it that touch
    // neither its edge nor anything beyond it. A pip that touched another or
    // the outline would merge with it and not be counted.
    std::int32_t countPips(Face face) const {
        std::array<bool, W * H> seen{};
        std::int32_t pips = 0;
        for (std::int32_t y = 0; y < H; ++y) {
            for (std::int32_t x = 0; x < W; ++x) {
                if (ownerAt(x, y) != face || !isBlack(x, y) || seen[index(x, y)]) {
                    continue;
                }
                bool touchesEdge = false;
                std::vector<std::pair<std::int32_t, std::int32_t>> todo = {{x, y}};
                seen[index(x, y)] = true;
                while (!todo.empty()) {
                    const auto [px, py] = todo.back();
                    todo.pop_back();
                    for (std::int32_t dy = -1; dy <= 1; ++dy) {
                        for (std::int32_t dx = -1; dx <= 1; ++dx) {
                            const std::int32_t qx = px + dx;
                            const std::int32_t qy = py + dy;
                            if (ownerAt(qx, qy) != face) {
                                touchesEdge = true;
                            } else if (isBlack(qx, qy) && !seen[index(qx, qy)]) {
                                seen[index(qx, qy)] = true;
                                todo.push_back({qx, qy});
                            }
                        }
                    }
                }
                pips += touchesEdge ? 0 : 1;
            }
        }
        return pips;
    }
};

TEST(SpriteSheetTest, EachFaceOfADieShowsItsValueInSeparatePips) {
    for (std::int32_t v = 1; v <= 6; ++v) {
        SCOPED_TRACE(testing::Message() << "value " << v);
        const DieCanvas die(v);
        EXPECT_EQ(die.countPips(DieCanvas::Top), v) << "top";
        EXPECT_EQ(die.countPips(DieCanvas::Left), v) << "left side";
        EXPECT_EQ(die.countPips(DieCanvas::Right), v) << "right side";
    }
    EXPECT_EQ(DieCanvas(7, false).countPips(DieCanvas::Top), 0) << "floor tile";
}

// Black lines part the three faces of a die and enclose it: no pixel of a
// face's main colour borders the outside or another face's main colour.
TEST(SpriteSheetTest, DieFacesArePartedAndEnclosedByBlack) {
    for (std::int32_t v = 1; v <= 7; ++v) {
        SCOPED_TRACE(testing::Message() << "value " << v);
        const DieCanvas die(v, v != 7);
        for (std::int32_t y = 0; y < DieCanvas::H; ++y) {
            for (std::int32_t x = 0; x < DieCanvas::W; ++x) {
                const DieCanvas::Face face = die.ownerAt(x, y);
                if (face == DieCanvas::None || die.isBlack(x, y)) {
                    continue;
                }
                const std::int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& step : steps) {
                    const std::int32_t qx = x + step[0];
                    const std::int32_t qy = y + step[1];
                    const DieCanvas::Face next = die.ownerAt(qx, qy);
                    const bool open =
                        next == DieCanvas::None || (next != face && !die.isBlack(qx, qy));
                    EXPECT_FALSE(open)
                        << "pixel " << x << "," << y << " towards " << qx << "," << qy;
                }
            }
        }
    }
}

TEST(SpriteSheetTest, TheFigureIsRedWithDetailsAndAnOutlineInItsBox) {
    std::set<std::uint16_t> colours;
    for (std::int32_t y = PLAYER.y; y < PLAYER.y + PLAYER.h; ++y) {
        for (std::int32_t x = PLAYER.x; x < PLAYER.x + PLAYER.w; ++x) {
            const std::uint16_t p = pristineAt(x, y);
            if (p == KEY) {
                continue;
            }
            colours.insert(p);
            EXPECT_TRUE(x >= 207 && x <= 223 && y >= 22 && y <= 45) << "pixel " << x << "," << y;
            const bool byKey = pristineAt(x - 1, y) == KEY || pristineAt(x + 1, y) == KEY ||
                               pristineAt(x, y - 1) == KEY || pristineAt(x, y + 1) == KEY;
            if (byKey) {
                EXPECT_EQ(p, BLACK) << "outline pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(colours, (std::set<std::uint16_t>{RED, BLACK, PALE_YELLOW}));
}

// The program's array holds the painted art; a buildMask that ran before this
// test may only have turned key pixels to 0.
TEST(SpriteSheetTest, TheProgramsSheetIsThePaintedArt) {
    for (std::size_t i = 0; i < PRISTINE_SHEET.size(); ++i) {
        const std::uint16_t now = spriteSheetPixels[i];
        const bool same = now == PRISTINE_SHEET[i] || (PRISTINE_SHEET[i] == KEY && now == 0);
        ASSERT_TRUE(same) << "pixel " << i % SHEET_WIDTH << "," << i / SHEET_WIDTH;
    }
}

} // namespace
