#include <optional>

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/host/scenario.h"
#include "support/allocations.h"

/// Lets time pass, and fails at the first frame in which the main thread allocates, after printing the stack of that
/// allocation.
class ExpectNoAllocationCommand : public engine::ScenarioCommand {
    void Check() const override { Number(0); }

    bool Step(engine::Scenario& scenario) override {
        if (m_Frame && m_Frame->Count() > 0)
            throw engine::Exception(Format("{0} allocations after {1} s", m_Frame->Count(), scenario.Elapsed()));
        scenario.AllowTime(Number(0));
        if (scenario.Elapsed() >= Number(0)) {
            m_Frame.reset();
            return true;
        }
        m_Frame.emplace(AllocationCounter::Report::ShowFirst);
        return false;
    }

    std::optional<AllocationCounter> m_Frame;
};

QUOR_SCENARIO_COMMAND(ExpectNoAllocationCommand, "expect-no-allocation SECONDS");
