#include <cstdlib>

#include "act/equations/equation.h"
#include "engine/base/files.h"
#include "fuzz/fuzz_target.h"

QUOR_FUZZ_INPUT(equation)(const uint8_t* data, size_t size) {
    const std::string_view source = engine::AsText({data, size});
    try {
        const Ref<Equation> equation = Equation::Create(source);
        if (!equation->EqualsSource(source)) std::abort();
        equation->Evaluate({{"level", 3}, {"x", -0.5}});
    } catch (const Equations::EquationException&) {
        // The only way in which a text may be refused.
    }
    return 0;
}
