/*
 * Answers with the variant of the service that keeps it, taking one that already exists before
 * having any created.
 */
#include "data/variants/data_variants.h"

#include <vector>

std::string IDataVariants::Current() {
    Ref<IDataVariants> variants;
    if (!Director::TryGetOfType(variants)) {
        std::vector<Ref<IDataVariants>> created;
        Director::GetOrCreateOfType(created);
        if (!created.empty()) variants = created.front();
    }
    return variants ? variants->Variant() : std::string();
}
