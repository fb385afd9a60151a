// What a program pays to show its first window through SDL2, before any
// work of its own: SDL's video start (the X connection, its extensions, the
// input method) and one window of the main window's size, shown. It draws
// nothing and waits for the quit that SIGTERM brings. `scripts/bench-start`
// starts it beside the player: the player's time above this one's is the
// part its own start can lower.
#include <SDL2/SDL.h>

#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("start floor", 0, 0, 1010, 630, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    if (!window) {
        std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
