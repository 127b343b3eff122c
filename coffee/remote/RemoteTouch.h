#pragma once

namespace morva::remote
{
/** One touch from the phone: type 0 down, 1 move, 2 up, at a position in the view's
    coordinates (0..width, 0..height). */
struct Touch
{
    int type = 0;
    float x = 0.0f, y = 0.0f;
};
} // namespace morva::remote
