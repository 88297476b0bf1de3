#include "analytics/telemetry/quor_hlog_controller.h"

#include "account/account_inventory.h"
#include "account/account_record.h"
#include "core/player_prefs.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "items/keys/key_data.h"

QUOR_REGISTER(QuorHLogController) {
    type.Mark(AutoDirector{}).Mark(PersistentDirector{});
}

bool QuorHLogController::HLogsForcedOn() {
    if (!m_ForcedOn) {
        const int stored = PlayerPrefs::GetGlobalInt(HLOGS_FORCED_ON, -1);
        m_ForcedOn = stored > 0;
        engine::Log::Info("[HLogs] Force On Prefs: " + (stored < 0 ? "Null" : Concat(*m_ForcedOn)));
    }
    const auto inventory = Director::Get<AccountInventory>();
    if (inventory && inventory->HasKey(KeyData::HLogsForceOnID) != *m_ForcedOn) {
        m_ForcedOn = !*m_ForcedOn;
        engine::Log::Info(Format("[HLogs] Force On Changed: {0}", *m_ForcedOn));
        PlayerPrefs::SetGlobalInt(HLOGS_FORCED_ON, *m_ForcedOn ? 1 : 0);
        PlayerPrefs::Save();
    }
    return *m_ForcedOn;
}

std::string QuorHLogController::UserID() {
    return AccountRecordDirector::Record()->AccountID();
}

void QuorHLogController::StartLoading(GameState gameState, const Ref<Object>&) {
    if (gameState == GameState::Login) Harnvik::HLogs::Instance()->UpdateEnabledState();
}
