/*
 * Checks that an atomic write creates the folder it needs and replaces the whole of an earlier
 * file, and that impossible writes and reads throw, then which names count as staying inside a
 * folder.
 */
#include "engine/base/files.h"

#include <gmock/gmock.h>

#include "engine/base/exception.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

TEST(Files, WritesWholeFilesAndLeavesNoDrafts) {
    const TempFolder folder;
    WriteFileAtomic(folder / "a/b", "a longer first version");
    WriteFileAtomic(folder / "a/b", std::string("x\0y", 3));
    EXPECT_EQ(ReadFile(folder / "a/b"), (Bytes{'x', 0, 'y'}));

    EXPECT_THROW(WriteFileAtomic(folder / "a", "over a folder"), IOException);
    EXPECT_THROW(ReadFile(folder / "a"), IOException);
    EXPECT_THROW(ReadFile(folder / "missing"), IOException);
    // The two entries are the folder a and the file a/b: neither the overwrite nor the refused
    // write left a temporary file.
    EXPECT_EQ(std::ranges::distance(std::filesystem::recursive_directory_iterator(folder.Path())), 2);
}

TEST(Files, KnowsWhichNamesStayInsideTheirFolder) {
    for (const char* name : {"a", "a/b.c", "..a/b..", "é f"}) EXPECT_TRUE(IsSafeRelativePath(name)) << name;
    for (const char* name : {"", "/a", "a/", "a//b", "..", "a/../b", "./a", "a\\b", "c:a", "a\nb"})
        EXPECT_FALSE(IsSafeRelativePath(name)) << name;
}

} // namespace
} // namespace engine
