#pragma once

#include <string>

#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "data/variants/data_variants.h"
#include "network/rpc/error.h"

template <class T>
class BundleAssetHandle;
class DBMasterSO;
class LoginResponse;
struct ABTestAssignment;
struct ABTestResponse;

/// Keeps the A/B test that the server has put the player in, and with it the variant of the tables to use.
class DataVariantDirector : public IDataVariants {
public:
    static constexpr const char* PREFS_KEY_VARIANT = "DataVariant";
    static constexpr const char* PREFS_KEY_CONFIG = "DataVariantConfig";
    static constexpr const char* PREFS_KEY_AUDIENCE = "DataVariantAudience";
    static constexpr const char* PREFS_KEY_TEST_GROUP = "DataVariantTestGroup";
    static constexpr const char* NA = "na";
    static constexpr char16_t NA_CHAR = u'?';

    struct ABTestRecord : IMessageData {
        bool IsParticipating() const { return Name != NA; }

        std::string Name;
        std::string Audience;
        std::string Variant;
        int32_t TestGroup = 0;
    };

    static Ref<DataVariantDirector> Instance() { return Director::GetOrCreate<DataVariantDirector>(); }
    /// 'A' for group 1.
    static char16_t ConvertTestGroup(int32_t group);
    static bool ShouldTryUpdatingVariant(GameState previous, GameState next);

    const std::string& Variant() const override { return m_Record.Variant; }
    const std::string& TestName() const { return m_Record.Name; }
    const std::string& AudienceName() const { return m_Record.Audience; }
    int32_t TestGroupInt() const { return m_Record.TestGroup; }
    char16_t TestGroup() const { return ConvertTestGroup(m_Record.TestGroup); }
    bool IsParticipating() const { return m_Record.IsParticipating(); }
    /// An assignment has been decided since the program started.
    bool Initialized() const { return m_Initialized; }
    bool IsVariantUpdateComplete() const { return m_IsVariantUpdateComplete; }

    std::string LoginWithVariant() const;
    /// Whether the tables of `variant` must make way for those of the assignment.
    bool IsHotfixRequired(const std::string& variant) const;

    /// Asks the server again. That always completes; a failure keeps the assignment.
    void StartUpdatingVariant();
    /// Settles on the stored assignment, for a login that does not ask the server.
    void KeepStoredVariant();
    /// A change of the group alone is ignored.
    void SetVariant(std::string variant, std::string testName, std::string audienceName, int32_t testGroup);
    void ClearVariant();
    /// Gives the variant whose tables will really arrive: the flavour's own when the assigned one has no data. The
    /// handle is empty when that has none either.
    void StartLoadingDataBundle(std::string& variant, Ref<BundleAssetHandle<DBMasterSO>>& handle);

    void OnCreate() override;
    void OnDestroy() override;

private:
    bool TryUseCheatVariant();
    void SetServerResponse(ABTestAssignment& assignment);
    void OnLogin(LoginResponse& response);
    void OnStateChangeFinish(const GameStateMessage::StateChange& change);
    bool OnABTest(const Ref<ABTestResponse>& response);
    void OnABTestFailed(RPC::ErrorType error, int serverErrorCode);
    void CompleteVariantUpdate();

    ABTestRecord m_Record;
    bool m_Initialized = false;
    bool m_IsVariantUpdateComplete = true;
    std::string m_ActivePersonalVariant;
};

/// Both kinds carry a `DataVariantDirector::ABTestRecord`: `Changing` the old one, and then `Changed` the new.
struct DataVariantMessage : Messaging<DataVariantMessage> {
    enum class Type { Changed, Changing };
};
