// The PNG reader the screenshot tests decode the game's pictures with, compiled once for them all.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#undef STB_IMAGE_IMPLEMENTATION  // the files after this one in a unity batch include the declarations only
