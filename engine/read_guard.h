// Reads of a mapped module file, guarded against the file being cut short
// by another program while it is mapped: such a read raises SIGBUS, which
// here ends the guarded call instead of the program. A SIGBUS outside a
// guarded call goes to the handler that was there before.
#pragma once

// Calls fn(arg): true when it returned, false when a read inside it
// faulted. fn must leave nothing behind when it is cut short: no lock
// held, no memory allocated, no object whose destructor must run.
bool callGuarded(void (*fn)(void*), void* arg);

template <typename F>
bool readGuarded(F& f) {
  return callGuarded([](void* p) { (*static_cast<F*>(p))(); }, &f);
}
