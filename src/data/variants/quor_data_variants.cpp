/*
 * Builds a fixed tree of variants, with Base at the root, LiveOps below it, and FreeToPlay and
 * Tavorin below LiveOps, and finds them by name. Each is a local static made on first use, so a
 * child that asks for its parent's name finds the parent built.
 */
#include "data/variants/quor_data_variants.h"

using QuorDataVariant = QuorDataVariants::QuorDataVariant;

const QuorDataVariant& QuorDataVariants::Base() {
    static const QuorDataVariant variant(DataVariant::Base().Name(), "", "base");
    return variant;
}

const QuorDataVariant& QuorDataVariants::LiveOps() {
    static const QuorDataVariant variant("LiveOps", Base().Name(), "lvop");
    return variant;
}

const QuorDataVariant& QuorDataVariants::FreeToPlay() {
    static const QuorDataVariant variant("FreeToPlay", LiveOps().Name(), "f2p");
    return variant;
}

const QuorDataVariant& QuorDataVariants::Tavorin() {
    static const QuorDataVariant variant("Tavorin", LiveOps().Name(), "tav");
    return variant;
}

const OrderedMap<std::string, const QuorDataVariant*>& QuorDataVariants::BaseVariants() {
    static const auto variants = [] {
        OrderedMap<std::string, const QuorDataVariant*> byName;
        for (const auto* variant : {&Base(), &LiveOps(), &FreeToPlay(), &Tavorin()}) byName[variant->Name()] = variant;
        return byName;
    }();
    return variants;
}

// An unknown name also sets `variant` to null, so no earlier value of the caller's pointer
// survives a failed search.
bool QuorDataVariants::TryGet(const std::string& name, const QuorDataVariant*& variant) {
    const auto* found = FindValue(BaseVariants(), name);
    variant = found ? *found : nullptr;
    return variant != nullptr;
}
