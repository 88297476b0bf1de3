#include "apps/content/pack/packer.h"

namespace shipped_content_test {
namespace {

// The game shows a key in place of a missing text, and nothing in place of a missing image: the starter content must
// name neither. The packer checks every key and image that a scene, template, data asset or cell names.
TEST(ShippedContent, EveryKeyAndImageThatItNamesExists) {
    EXPECT_THAT(packer::Validate("assets").Errors, testing::IsEmpty());
}

} // namespace
} // namespace shipped_content_test
