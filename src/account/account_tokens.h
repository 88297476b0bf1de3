#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/tables/data_source.h"
#include "items/keys/key_data.h"

/// A key that counts something about the account, such as its sessions or runs. `AccountTokenClaimed` raises it.
class AccountTokenData : public KeyData {
public:
    static constexpr const char* LVL_UP_SEEN_ID = "TK_LvlUpSeen";
    static constexpr const char* SESSION_COUNT_ID = "TK_AccountSession";
    static constexpr const char* GEAR_UPGRADED_ID = "TK_GearUpgraded";
    static constexpr const char* GEAR_DISMANTLED_ID = "TK_GearDismantled";
    static constexpr const char* TOTAL_RUNS_ID = "TK_TotalRuns";
    static constexpr const char* IS_NEW_ACCOUNT_ID = "TK_IsNewAccount";
    static constexpr const char* IAP_SUCCESSFUL_TRANSACTIONS_ID = "TK_IAP_TSucessfull";
    static constexpr const char* IAP_FAILED_TRANSACTIONS_ID = "TK_IAP_TFailure";
    static constexpr const char* UNIQUE_PAYMENT_ID = "TK_UniquePayment";
    static constexpr std::array<std::string_view, 9> VALIDATE_TOKEN_IDS_EXIST{LVL_UP_SEEN_ID,
                                                                              SESSION_COUNT_ID,
                                                                              GEAR_UPGRADED_ID,
                                                                              GEAR_DISMANTLED_ID,
                                                                              TOTAL_RUNS_ID,
                                                                              IS_NEW_ACCOUNT_ID,
                                                                              IAP_SUCCESSFUL_TRANSACTIONS_ID,
                                                                              IAP_FAILED_TRANSACTIONS_ID,
                                                                              UNIQUE_PAYMENT_ID};
};

/// The account tokens that are of no special kind.
class AccountTokenDataDB : public KeyDBBase<AccountTokenDataDB, AccountTokenData>, public virtual IDataValidate {
public:
    /// The token that counts the runs of one chapter.
    static std::string GetRunsPerChapterID(std::string_view chapterID);

    std::string OnDataValidate() override { return ValidateIDsExist(AccountTokenData::VALIDATE_TOKEN_IDS_EXIST); }
};

/// Gives each chapter its run token when the tables are built.
class AccountRunsPerChapterTokenDataSource : public DataSource<AccountTokenDataDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

class TokenCatalogData : public DataCatalogData {};

/// Finds the row of a token of any kind.
class TokenCatalog : public DataCatalog<TokenCatalog, TokenCatalogData, AccountTokenData> {};
