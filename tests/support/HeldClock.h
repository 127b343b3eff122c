#pragma once

#include "ui/look/EditorClock.h"

namespace morva::test
{
/** The editor's clock, held: the widgets' and displays' times stand still until the test moves
    them. */
inline EditorClock heldClock()
{
    EditorClock clock;
    clock.hold();
    return clock;
}
} // namespace morva::test
