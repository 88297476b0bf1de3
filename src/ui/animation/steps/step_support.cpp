/*
 * Tests authored curves for steps that read them with the tween's own time; an empty list passes.
 */
#include "ui/animation/steps/step_support.h"

#include "core/util/util.h"

std::string CheckCurves(std::initializer_list<const engine::Curve*> curves) {
    const auto endsAtOne = [](const engine::Curve* curve) { return Core::Util::Approximately(curve->EndTime(), 1); };
    return std::ranges::all_of(curves, endsAtOne) ? "" : "The last key of a curve must be at time 1";
}
