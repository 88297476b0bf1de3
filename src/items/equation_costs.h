#pragma once

#include "act/equations/equation_tables.h"

/// One item of a cost whose quantity an equation gives.
class EquationCostData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(EquationCostData);

public:
    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& ItemID() const { return m_ItemID; }
    bool Factorialize() const { return m_Factorialize; }
    /// Empty when no equation has the ID.
    Ref<EquationData> EquationID() const;

    /// These throw `EquationException` for a result that is not a number or does not fit a quantity.
    double Evaluate(const Equations::Identifiers& identifiers) const;
    /// The value for "level", or with `Factorialize` the sum over the levels from 2, cut to a whole number.
    int QuantityAtLevel(int level) const;

    std::string OnDataValidate() override;

private:
    double RequireQuantity(double value) const;

    std::string m_ItemID;
    std::string m_GroupID;
    std::string m_EquationID;
    bool m_Factorialize = false;
};

/// Costs by group.
class EquationCostDB : public DataBaseWithCollectionBin<EquationCostDB, EquationCostData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
