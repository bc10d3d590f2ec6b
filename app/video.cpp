#include "app/video.h"

#include "app/output.h"
#include "render/window_size.h"

SDL_Surface* videoSurface = nullptr;

bool initVideo() {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
        writeLine(std::string("Unable to init SDL: ") + SDL_GetError());
        return false;
    }
    videoSurface = SDL_SetVideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, 16, SDL_DOUBLEBUF);
    if (videoSurface == nullptr) {
        SDL_Quit();
        writeLine("Couldn't create main window");
        return false;
    }
    return true;
}
