#pragma once

#include "items/keys/item_data.h"

/// An item that is a score.
class IPointsData : public virtual IDataDictItem {
public:
    /// Whether a run's points add to the score, or only raise it to the best run's.
    enum class Calculation { Additive = 0, Max = 1 };

    virtual Calculation GetCalculation() const = 0;
};

/// The base of the items that are scores.
class PointsData : public ItemData, public virtual IPointsData {
public:
    Calculation GetCalculation() const override { return CalculationType(); }
    virtual Calculation CalculationType() const { return Calculation::Additive; }
    /// The account's count; 0 before there is an account.
    int32_t GetPointsAmount() const;
};
