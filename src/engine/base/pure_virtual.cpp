// The handler that a call of a pure virtual function reaches (through an object still being made or already being
// taken apart): it ends the program, as the runtime's own does. Defined in the program, it is what the linker writes
// into the empty slots of every abstract class's vtable. Left to the runtime's shared library, each of those slots
// (some 21,000) is bound as the program loads, and every page of vtables that holds one is written, and so kept in
// memory, by each running game.

#include <cstdio>
#include <cstdlib>

extern "C" [[noreturn]] void __cxa_pure_virtual() {
    std::fputs("A pure virtual function was called\n", stderr);
    std::abort();
}
