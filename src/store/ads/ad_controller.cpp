/*
 * Reads the development option that decides every ad answer of the dummy controller.
 */
#include "store/ads/ad_controller.h"

#include "core/options/harnvik_debug_options.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(DummyAdController) {}

bool DummyAdController::AdsOn() {
    return HarnvikDebugOptions::DebugEditorToggleAds.IsSet();
}
