// The keyboard focus drawn plainly: the desktop's style, with a ring of
// its highlight colour where the control with the keyboard focus is
// marked (its focus rectangle, a push button's, a field's or a
// combination box's edge), once the keyboard is used in its window. Some
// styles mark a focused push button as they mark the default one, and a
// check box with a faint tint; the ring sets the focus apart.
#pragma once

namespace pm::qt {

// Once, before the first widget: the application's style within the ring.
void installFocusStyle();

}  // namespace pm::qt
