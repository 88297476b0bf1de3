#pragma once

#include <cstddef>
#include <cstdint>

// A fuzz target's entry points, written `QUOR_FUZZ_INPUT(name)(const uint8_t* data, size_t size)` and
// `QUOR_FUZZ_INIT(name)(int* argc, char*** argv)`. The fuzz build makes each target a program of its own that
// searches; every other build links all targets into `quor-fuzz`, which only replays their corpora, so there each
// entry point is named after its target.
#ifdef QUOR_FUZZ
#define QUOR_FUZZ_INPUT(name) extern "C" int LLVMFuzzerTestOneInput
#define QUOR_FUZZ_INIT(name) extern "C" int LLVMFuzzerInitialize
#else
#define QUOR_FUZZ_INPUT(name) int FuzzInput_##name
#define QUOR_FUZZ_INIT(name) int FuzzInit_##name
#endif
