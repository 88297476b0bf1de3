#include <gtest/gtest.h>

namespace {

/// Calls its own pure function while it is being made, before the derived part exists.
struct Early {
    Early() { Reach(); }
    virtual ~Early() = default;
    void Reach() { Pure(); }
    virtual void Pure() = 0;
};

struct Late : Early {
    void Pure() override {}
};

} // namespace

TEST(PureVirtualTest, ACallOfAPureFunctionEndsTheProgramWithItsOwnWords) {
    EXPECT_DEATH(Late(), "A pure virtual function was called");
}
