// Backend-private: the stb options shared by every user of the codecs.
#pragma once

#include "platform/graphics/picture_codec.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS  // the failure text is a shared global
#define STBI_MAX_DIMENSIONS 16384
#define STBI_WRITE_NO_STDIO
