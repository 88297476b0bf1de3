#pragma once

#include "data/variants/data_variant.h"
#include "engine/base/containers.h"

/// The variants that the game itself defines. A change between two of them never reloads the tables in mid-session.
class QuorDataVariants {
public:
    class QuorDataVariant : public DataVariant {
    public:
        QuorDataVariant(std::string name, std::string parent, std::string debugDisplayName)
            : DataVariant(std::move(name), std::move(parent)), m_DebugDisplayName(std::move(debugDisplayName)) {}

        const std::string& DebugDisplayName() const { return m_DebugDisplayName; }

    private:
        std::string m_DebugDisplayName;
    };

    static const QuorDataVariant& Base();
    static const QuorDataVariant& LiveOps();
    static const QuorDataVariant& FreeToPlay();
    static const QuorDataVariant& Tavorin();

    static const OrderedMap<std::string, const QuorDataVariant*>& BaseVariants();
    static bool TryGet(const std::string& name, const QuorDataVariant*& variant);
};

/// Marks a text field of a data asset that holds the name of a variant.
struct DataVariantPickerAttribute {};
