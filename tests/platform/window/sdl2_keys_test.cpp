#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "platform/window/sdl2/sdl2_backend.h"

namespace platform {
namespace {

TEST(Sdl2Keys, NativeKeysBecomeVirtualKeys) {
    struct Case {
        int32_t sdl;
        uint32_t vk;
    } cases[] = {
        {SDLK_a, VK_A},         {SDLK_z, VK_Z},         {SDLK_0, VK_0},          {SDLK_9, VK_9},
        {SDLK_F1, VK_F1},       {SDLK_F12, VK_F12},     {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},
        {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE},
        {SDLK_LEFT, VK_LEFT},   {SDLK_DOWN, VK_DOWN},   {SDLK_DELETE, VK_DELETE}, {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_LCTRL, VK_CONTROL}, {SDLK_RSHIFT, VK_SHIFT}, {SDLK_KP_0, VK_NUMPAD0}, {SDLK_KP_9, VK_NUMPAD9},
        {SDLK_APPLICATION, VK_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(virtual_key_from_sdl(c.sdl), c.vk) << c.sdl;
}

}  // namespace
}  // namespace platform
