#include "app/frame.h"

#include "app/video.h"
#include "dice/board.h"
#include "dice/clock.h"
#include "dice/wrap_math.h"
#include "render/image_view.h"
#include "render/scene.h"
#include "render/sprite_sheet.h"

std::int32_t lastTick = 0;
std::int32_t idleTimer = 0;
std::int32_t lastDiceCount = 0;
std::int32_t spawnTimer = 0;

namespace {

// Each number's text lives only until it has been appended.
void appendNumber(OwnedText& caption, std::int32_t value) {
    OwnedText number;
    number.fromInt(value);
    caption.append(number.chars());
}

} // namespace

bool lockIfNeeded(SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface)) {
        return SDL_LockSurface(surface) == 0;
    }
    return true;
}

void unlockIfNeeded(SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
}

void stepGame() {
    if (sheetView.width == 0) {
        sheetView.pixels = spriteSheetPixels.data();
        sheetView.width = SHEET_WIDTH;
        sheetView.height = SHEET_HEIGHT;
        sheetView.pitch = SHEET_WIDTH;
        sheetView.ownsPixels = false;
        buildMask();
        lastTick = clockNowMs();
        newGame();
    }

    gameNow = clockNowMs();
    if (isTimeUp()) {
        // Held 1 ms past the end: the caption then reads game over and the dice stay frozen.
        gameNow = wrapAdd(gameStart, GAME_LENGTH_MS + 1);
    }

    const std::int32_t frameDelta = wrapSub(gameNow, lastTick);
    if (frameDelta != 0) {
        for (std::int32_t i = 0; i < diceCount; ++i) {
            dicePool[static_cast<std::size_t>(i)].advanceDie();
        }
        lastTick = gameNow;
    }

    retireDice();

    if (diceCount != lastDiceCount) {
        lastDiceCount = diceCount;
        idleTimer = 0;
    } else {
        idleTimer = saturatingAdd(idleTimer, frameDelta);
        if (idleTimer >= IDLE_SPAWN_MS) {
            // lastDiceCount stays: a die that did rise restarts the timer next frame.
            spawnRandomDie();
            idleTimer = 0;
        }
    }

    spawnTimer = saturatingAdd(spawnTimer, frameDelta);
    if (spawnTimer >= SPAWN_PERIOD_MS) {
        spawnTimer = 0;
        if (diceCount < SPAWN_CEILING) {
            spawnRandomDie();
        }
    }
}

void drawFrame() {
    screenView.pixels = static_cast<std::uint16_t*>(videoSurface->pixels);
    screenView.width = videoSurface->w;
    screenView.height = videoSurface->h;
    // From the surface's own pitch, so padded rows are stepped over correctly.
    screenView.pitch = videoSurface->pitch / static_cast<std::int32_t>(sizeof(std::uint16_t));
    screenView.fill(0);
    drawScene();
}

void stepFrame() {
    stepGame();
    drawFrame();
}

void buildCaption(OwnedText& caption) {
    const std::int32_t remainingMs = wrapSub(wrapAdd(gameStart, GAME_LENGTH_MS), gameNow);
    const std::int32_t secondsLeft = remainingMs / 1000;
    const std::int32_t minutes = secondsLeft / 60;
    if (secondsLeft == 0) {
        caption = "Game Over - N for New Game";
        return;
    }
    caption = "Pipstorm - Score: ";
    appendNumber(caption, score);
    caption.append(" - Time: ");
    appendNumber(caption, minutes);
    caption.append(":");
    appendNumber(caption, secondsLeft % 60);
}

void runFrame() {
    // A surface that cannot be locked gets no pixel and no flip this frame;
    // the game and its caption still move on.
    const bool drawable = lockIfNeeded(videoSurface);
    if (drawable) {
        stepFrame();
    } else {
        stepGame();
    }
    OwnedText caption;
    buildCaption(caption);
    SDL_WM_SetCaption(caption.chars(), nullptr);
    if (drawable) {
        unlockIfNeeded(videoSurface);
        SDL_Flip(videoSurface);
    }
}
