#pragma once

#include <string>

namespace morva::remote
{
/** The phone's page for a view of width x height: a canvas twice the view's size that shows
    the latest frame (fetched from "frame?" beside the page) and sends every touch as a
    "t?e=..&x=..&y=.." request in view coordinates. The page's own requests are relative, so
    they stay under the secret path segment it was opened with. */
std::string makeRemotePage (int viewWidth, int viewHeight);
} // namespace morva::remote
