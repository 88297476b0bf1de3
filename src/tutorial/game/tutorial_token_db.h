#pragma once

#include "account/account_tokens.h"
#include "tutorial/engine/tutorial_token.h"

/// The key that an account holds once it has finished one tutorial stage.
class TutorialTokenData : public AccountTokenData, public virtual TutSuite::ITutorialToken {
    QUOR_TYPE(TutorialTokenData);

public:
    static constexpr const char* TUTORIAL_COMPLETE_MASTER_TOKEN_NAME = "TuTk_FEquipment";
    static constexpr std::array<std::string_view, 1> VALIDATE_MASTER_TOKEN_IDS_EXIST{
        TUTORIAL_COMPLETE_MASTER_TOKEN_NAME};

    int32_t Priority() const override { return m_Priority; }
    /// Is granted together with this token.
    const std::string& MasterID() const { return m_TutorialMasterTokenID; }
    /// Empty when the stage needs none, or when the ID names no row.
    Ref<TutorialTokenData> RequiredToken() const;
    const std::string& StageName() const { return m_StageName; }
    const std::string& AnalyticsID() const { return m_AnalyticsID; }
    /// From this token until that one, a restart goes straight back into the battle.
    const std::string& ForceBootToBattleID() const { return m_ForceBootToBattleID; }

    std::string OnDataValidate() override;

private:
    std::string m_TutorialMasterTokenID;
    std::string m_RequiredTokenID;
    int32_t m_Priority = 0;
    std::string m_StageName;
    std::string m_AnalyticsID;
    std::string m_ForceBootToBattleID;
};

/// The tutorial tokens, and what the account's share of them means for the boot.
class TutorialTokenDB : public KeyDBBase<TutorialTokenDB, TutorialTokenData>, public virtual IDataValidate {
public:
    static bool TryGetForStage(const std::string& stageName, Ref<TutorialTokenData>& row);
    static int GetCompletedTutorialStagesCount();
    /// True while all tokens are still to be had: the account owns none.
    static bool HasTutorialTokens() { return GetCompletedTutorialStagesCount() == 0; }
    static bool ForceToBattleBoot();

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;

private:
    void OnInitialize() override;

    OrderedMap<std::string, std::string> m_TokenForceToBoot;
    OrderedMap<std::string, Ref<TutorialTokenData>> m_StageToToken;
};

/// A key that the account holds once it owns any of the tutorial tokens that name it.
class TutorialMasterTokenData : public AccountTokenData {};

class TutorialMasterTokenDB : public KeyDBBase<TutorialMasterTokenDB, TutorialMasterTokenData> {};
