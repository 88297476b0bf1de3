#include "content/loaders/bundle_download_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(BundleDownloadData) {
    QUOR_FIELDS(m_BundleName);
}

QUOR_REGISTER(BundleDownloadDataHotfixPriority) {
    QUOR_FIELDS(m_Priority);
    QUOR_METHOD(ImportVariable01);
}

QUOR_REGISTER(BundleDownloadDataRequiredByState) {
    QUOR_FIELDS(m_GameState, m_AlternateGameState);
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02);
}

QUOR_REGISTER(BundleDownloadDB) {
    // Every row says what to download and when.
    type.Mark(EveryRowReachedAttribute{});
}

const engine::Type* BundleDownloadData::TypeNameToClassName(const std::string& type, const std::string&) const {
    return engine::TypeTable::Find("BundleDownloadData" + type);
}

bool BundleDownloadDataRequiredByState::IsStateValid(GameState state) {
    return state == GameState::None || state == GameState::MainMenu || state == GameState::Battle ||
           state == GameState::Sandbox;
}

bool BundleDownloadDataRequiredByState::ValidGameState(GameState state) const {
    return state != GameState::None && (state == m_GameState || state == m_AlternateGameState);
}

std::string BundleDownloadDataRequiredByState::OnDataValidate() {
    if (!IsStateValid(m_GameState)) return Format("Variable01 has invalid state: {0}", m_GameState);
    if (!IsStateValid(m_AlternateGameState)) return Format("Variable02 has invalid state: {0}", m_AlternateGameState);
    return {};
}
