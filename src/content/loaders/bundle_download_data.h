#pragma once

#include <string>

#include "core/states/game_state.h"
#include "data/tables/data_table.h"

/// Says something about one content bundle; the "Type" column says what.
class BundleDownloadData : public DataBin, public virtual IDataGeneric, public virtual IDataValidate {
    QUOR_TYPE(BundleDownloadData);

public:
    const std::string& BundleName() const { return m_BundleName; }

    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;
    std::string OnDataValidate() override { return {}; }

private:
    std::string m_BundleName;
};

/// A bundle that is fetched early after the login; the larger the priority, the earlier.
class BundleDownloadDataHotfixPriority : public BundleDownloadData {
    QUOR_TYPE(BundleDownloadDataHotfixPriority);

public:
    int32_t Priority() const { return m_Priority; }

private:
    void ImportVariable01(int32_t priority) { m_Priority = priority; }

    int32_t m_Priority = 0;
};

/// A bundle that one or two game states need.
class BundleDownloadDataRequiredByState : public BundleDownloadData {
    QUOR_TYPE(BundleDownloadDataRequiredByState);

public:
    /// Whether a row may name the state: `None`, or a single state of the game proper.
    static bool IsStateValid(GameState state);
    /// Whether the state needs this bundle.
    bool ValidGameState(GameState state) const;

    std::string OnDataValidate() override;

private:
    void ImportVariable01(GameState state) { m_GameState = state; }
    void ImportVariable02(GameState state) { m_AlternateGameState = state; }

    GameState m_GameState = GameState::None;
    GameState m_AlternateGameState = GameState::None;
};

class BundleDownloadDB : public DataBaseBin<BundleDownloadDB, BundleDownloadData> {};
