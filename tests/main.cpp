#include <gmock/gmock.h>

#include <string_view>

#include "apps/server/program.h"

int main(int argc, char** argv) {
    // `LocalBackend` starts this program again under that name.
    if (std::string_view(argv[0]) == "quor-server") return server::RunProgram(argc, argv);

    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
