#pragma once

#include "data/tables/data_table.h"

/// One level of the hero inside a run: its ID is the level number, and `Exp` the experience that leaves it.
class ToonLevelUpData : public DataBin {
    QUOR_TYPE(ToonLevelUpData);

public:
    int Exp() const { return m_Exp; }

private:
    int m_Exp = 0;
};

/// The run's experience table. Its rows are the levels "1" to "N" in order, and N is the level cap.
class ToonLevelUpDataDB : public DataBaseBin<ToonLevelUpDataDB, ToonLevelUpData>, public virtual IDataValidate {
public:
    /// The number of levels "1", "2", ... that the table holds without a gap: the row count when it is valid.
    static int LevelCap();
    /// The experience that leaves `level`; 0 for a level that the table lacks.
    static int GetMaxXP(int level);

    std::string OnDataValidate() override;
};
