#pragma once

#include "app/login/super_login_state_transition.h"

class DBMasterSO;

/// Rebuilds all that depends on downloadable content: the bundle managers, the tables, the texts and the shared
/// menus. No table is available while it loads them.
class HotfixSubTransition : public SuperLoginStateTransition::SubTransition {
public:
    explicit HotfixSubTransition(SuperLoginStateTransition& owner) : SubTransition(owner) {}

private:
    Routine OnLoad(Ref<SuperLoginStateTransition::Context> context) override;

    Routine RestartBundleManagers();
    /// Throws when there are none to load, which ends the login.
    Routine LoadTables();
    static void ForgetTableAssets(const std::string& bundleName, const Ref<DBMasterSO>& master);
    void InitializePurchases();
    void QueueDownloads();
};
