set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

option(QUOR_RELEASE "Build the game with its release behaviour" OFF)
option(QUOR_FUZZ "Instrument the code for libFuzzer" OFF)
set(QUOR_SANITIZERS "" CACHE STRING "What to pass to -fsanitize")

add_compile_options(
    -Wall -Wextra -Werror -Wno-deprecated-declarations
    -Wno-unused-parameter -Wno-missing-field-initializers -Wno-overloaded-virtual
    # Field tables take member offsets of classes with virtual functions, which Clang defines.
    -Wno-invalid-offsetof
    -ffp-contract=off
    # The game's registries refer to each other, so there is no right order to destroy them in at exit.
    -fno-c++-static-destructors
    "SHELL:-Xclang -fno-pch-timestamp")
add_link_options(-fuse-ld=mold)
# A position-independent program of the whole game carries millions of relocations, which the loader applies at every
# start: a test process started twice as fast without them, and the programs are a third smaller. The line tables
# are compressed for the same reason.
add_link_options(-no-pie LINKER:--compress-debug-sections=zlib)
# Every program links the same list of libraries, but each needs only some: the client calls nothing of the model
# importer, the XML reader or the HTTP server, and a library that a program does not call is not loaded at its start.
add_link_options(LINKER:--as-needed)
# Template instances that compile to the same code are kept once. Only those whose address nobody takes are folded, so
# comparisons of function pointers (delegates) still tell them apart. The client's code is a sixteenth smaller, and a
# launch to the hub holds one to two megabytes less. Debian's mold crashes when it folds a sanitized build.
if(NOT QUOR_SANITIZERS)
    add_link_options(LINKER:--icf=safe)
endif()
# Each function and datum in a section of its own, so that the link leaves out those that nothing reaches: the client
# is 1.7 MB smaller, and a launch to the hub holds about a megabyte less. The sanitizer builds keep theirs, which only
# tests run.
if(NOT QUOR_SANITIZERS)
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(LINKER:--gc-sections)
endif()
# The release build's objects hold their code twice: compiled, and in the compiler's intermediate form. Most programs
# link the compiled code, as any build does; those that ask for it (quor_program's LINK_TIME: the client and the
# benchmark) are optimised again as a whole when linked, so that the small functions of one file are inlined into
# another's loops (a frame's call for a transform's pose stamp or the frame's time step). A battle frame of 30 mobs and
# 150 shots runs 6% fewer instructions and takes about 0.93 of the time.
if(QUOR_RELEASE AND NOT QUOR_SANITIZERS)
    add_compile_options(-flto=thin -ffat-lto-objects)
endif()
# The client's code is laid out with the functions that a battle frame runs side by side at its front, and those that
# a launch to the hub runs after them (see quor_program's ORDER): the kernel maps a program's code in blocks of several
# pages around each page that is touched, so a launch that ran its 3.7 MB of functions scattered through the 14 MB of
# code held nearly all of it, and a frame's 580 KB ran over 367 pages. Only LLD orders functions by a list, so those
# programs are linked by it.
if(NOT QUOR_SANITIZERS)
    find_program(QUOR_ORDERING_LINKER NAMES ld.lld-19 PATHS /usr/lib/llvm-19/bin)
    if(NOT QUOR_ORDERING_LINKER)
        message(WARNING "ld.lld-19 is missing (package lld-19): the client is linked without its order of code")
    endif()
endif()
# The release build is compiled with a profile of where its code goes: which branches are taken, how often each function
# and call runs. The compiler lays a function's likely path straight and its rare work out of line, inlines by what a
# call is worth, and puts the code that never ran apart from what did. The profile, apps/client/code-profile.profdata,
# is drawn by scripts/code-profile on a build made with QUOR_PROFILE_TRAINING, from the benchmark's battle rooms (the
# game's and the peer's, so that both sides of a pair are compiled alike) and a launch of the client to the hub and
# into a short battle. A steady battle frame (callgrind) runs 0.89 of the instructions and misses on its code half as
# often: 25 mobs and 150 shots 0.862 -> 0.768 M instructions and 14.2 -> 7.7 k first-level instruction misses, 30 and
# 150 0.879 -> 0.779 M and 14.4 -> 7.6 k, 100 and 1,000 5.56 -> 4.84 M and 156 -> 47 k; data misses move little. The
# frames of 25, 30 and 50 mobs and 150 shots take 0.88, 0.87 and 0.92 of the time, that of 100 and 1,000 0.89 (medians
# of interleaved launches, the peer unmoved). A warm launch to the hub runs 0.91 of the instructions (594 -> 542 M) and
# takes 0.86 of the time, though the client's code grows from 19.1 to 27.5 MB. A profile that lags behind the code only
# optimises less: what it does not know, or knows in another shape, is compiled as without it, so the
# warnings that say so are off ("backend-plugin" reports a function whose shape changed; every program's `main` but
# the profiled ones is such a function). Only the release build reads it; the sanitizer builds run tests.
option(QUOR_PROFILE_TRAINING "Instrument the code to record where it goes, for scripts/code-profile" OFF)
set(QUOR_CODE_PROFILE "${PROJECT_SOURCE_DIR}/apps/client/code-profile.profdata")
set(QUOR_CODE_PROFILE_DEPENDS "")
if(QUOR_PROFILE_TRAINING)
    if(QUOR_SANITIZERS OR QUOR_FUZZ OR NOT QUOR_RELEASE)
        message(FATAL_ERROR "QUOR_PROFILE_TRAINING instruments a release build, without sanitizers")
    endif()
    # Each run writes its counts here unless LLVM_PROFILE_FILE names another place, as scripts/code-profile does for
    # the runs it records: the content packer's and the server's runs stay out of the profile.
    add_compile_options("-fprofile-generate=${PROJECT_BINARY_DIR}/unrecorded-profiles")
    add_link_options("-fprofile-generate=${PROJECT_BINARY_DIR}/unrecorded-profiles")
elseif(QUOR_RELEASE AND NOT QUOR_SANITIZERS)
    if(EXISTS "${QUOR_CODE_PROFILE}")
        add_compile_options("-fprofile-use=${QUOR_CODE_PROFILE}" -Wno-profile-instr-unprofiled
            -Wno-profile-instr-out-of-date -Wno-profile-instr-missing -Wno-backend-plugin)
        # Every object is compiled anew when the profile changes (quor_profiled).
        set(QUOR_CODE_PROFILE_DEPENDS "${QUOR_CODE_PROFILE}")
    else()
        message(WARNING "${QUOR_CODE_PROFILE} is missing (scripts/code-profile draws it): the release build is "
            "compiled without a profile")
    endif()
endif()
# A link of the whole game takes about half a gigabyte and every core, so a build runs two at a time.
set_property(GLOBAL APPEND PROPERTY JOB_POOLS link=2)
set(CMAKE_JOB_POOL_LINK link)

if(QUOR_SANITIZERS)
    add_compile_options(-fsanitize=${QUOR_SANITIZERS} -fno-sanitize=vptr,function -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${QUOR_SANITIZERS})
endif()
if(QUOR_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_compile_definitions(QUOR_FUZZ)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${CCACHE}")
endif()
