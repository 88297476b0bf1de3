#pragma once

#include "data/tables/data_table.h"

/// One tip of the loading screen.
class LoadingScreenTipsData : public DataBin {
    QUOR_TYPE(LoadingScreenTipsData);

public:
    std::string LocalizedTip() const;
    /// It runs down by one frame's time at each refresh of the screen, so 1 is some six seconds at 60 frames a second.
    int32_t Duration() const { return m_Duration; }

private:
    std::string m_TipLocalizationID;
    int32_t m_Duration = -1;
};

class LoadingScreenTipsDB : public DBList<LoadingScreenTipsDB, LoadingScreenTipsData> {};
