#pragma once

#include <string>
#include <string_view>

#include "analytics/record_handler.h"
#include "core/services/director.h"
#include "engine/base/date_time.h"

class LoginResponse;

/// Which server account the device plays, and the password to it.
class IReadonlyQuorAccountRecord : public virtual Object {
public:
    static constexpr int64_t TS_DEFAULT = 0;
    static constexpr int32_t AV_DEFAULT = 0;

    virtual const std::string& AccountID() const = 0;
    /// Throws without a local account.
    virtual const std::string& Password() const = 0;
    virtual const std::string& BackendPlayerID() const = 0;
    /// The flavour of the build that made the record.
    virtual bool IsTavorin() const = 0;
    /// The time, build version and asset version at which the account was created.
    virtual int64_t CreationTS() const = 0;
    virtual const std::string& CreationBV() const = 0;
    virtual int32_t CreationAV() const = 0;
    virtual bool IsPasswordValid() const = 0;
    virtual bool CanMigrate() const = 0;

    bool IsIDValid() const { return !AccountID().empty(); }
    /// There is an account to log in to.
    bool HasLocal() const { return IsIDValid() && IsPasswordValid(); }
    bool CanCheat() const;
    bool IsCreationTSValid() const { return CreationTS() != TS_DEFAULT; }
    bool IsCreationBVValid() const { return !CreationBV().empty(); }
    bool IsCreationAVValid() const { return CreationAV() != AV_DEFAULT; }
    DateTime CreationDate() const;
};

/// Keeps the account record, which exists before any login and is refreshed by each. The stored password is enciphered.
class AccountRecordDirector : public IDirector {
public:
    class QuorAccountRecord;

    static constexpr std::string_view RecordKey = "AccountRecordHandler`1";

    static Ref<AccountRecordDirector> Instance() { return Director::GetOrCreate<AccountRecordDirector>(); }
    static Ref<IReadonlyQuorAccountRecord> Record();

    /// An empty password keeps the stored one of the same account.
    void SetAccountRecord(std::string accountID, std::string password, bool isTavorin, int64_t creationTS,
                          std::string creationBV, int32_t creationAV, bool isNewAccount);
    /// The next login creates a new account.
    void ClearAccountRecord();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnLogin(const LoginResponse& login);
    void Save();

    Ref<MasterHarnvik::RecordHandler<QuorAccountRecord>> m_RecordHandler;
};
