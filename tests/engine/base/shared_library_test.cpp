/*
 * Looks functions up by name in a library opened at run time, calls one of them, and checks the
 * exact message thrown when the library or the function is absent.
 */
#include "engine/base/shared_library.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/exception.h"

namespace {

// With constinit the compiler rejects a constructor that would have to run at start-up, so
// defining this object cannot load the library.
constinit engine::SharedLibrary Compression("libz.so.1");

std::string FailureOf(engine::SharedLibrary& library, const char* function) {
    try {
        library.Find(function);
    } catch (const engine::NotSupportedException& error) {
        return error.what();
    }
    return "found";
}

} // namespace

TEST(SharedLibraryTest, FindsAFunctionOfALibraryThatItOpensAtTheFirstCall) {
    const auto version = reinterpret_cast<const char* (*)()>(Compression.Find("zlibVersion"));
    EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
    EXPECT_EQ(Compression.Find("zlibVersion"), reinterpret_cast<void*>(version));
}

TEST(SharedLibraryTest, AMissingLibraryOrFunctionThrowsWithItsName) {
    engine::SharedLibrary missing("libquor-missing.so.1");
    EXPECT_EQ(FailureOf(missing, "Anything"), "The library libquor-missing.so.1 cannot be loaded");
    // Asked again after a failed load, the library must throw again rather than return an address.
    EXPECT_EQ(FailureOf(missing, "Anything"), "The library libquor-missing.so.1 cannot be loaded");
    EXPECT_EQ(FailureOf(Compression, "quorNoSuchFunction"), "The library libz.so.1 has no function quorNoSuchFunction");
}
