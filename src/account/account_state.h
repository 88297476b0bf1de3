#pragma once

#include <string>
#include <string_view>

#include "core/services/director.h"

/// Says which account the device holds.
class AccountStateData : public virtual Object {
    QUOR_TYPE(AccountStateData);

public:
    static constexpr std::string_view DEFAULT_ID = "NewUser";

    AccountStateData() = default;
    explicit AccountStateData(std::string id) : m_ID(std::move(id)) {}

    const std::string& ID() const { return m_ID; }
    /// The server has not named the account yet.
    bool IsNewAccount() const { return m_ID == DEFAULT_ID; }

private:
    std::string m_ID{DEFAULT_ID};
};

/// The root of an account.
class IAccountState : public virtual Object {
public:
    virtual Ref<AccountStateData> GenericUserData() const = 0;
};

/// Keeps the user data in the preference store, whatever its class.
class AccountStateBase : public IDirector, public IAccountState {
public:
    static constexpr std::string_view KEY = "CurrentAccountKey";

    /// The ID in the stored user data, for use before there is a root; empty when none can be read.
    static std::string StoredUserID();

    Ref<AccountStateData> GenericUserData() const override { return m_AccountData; }
    void OnCreate() override;

protected:
    explicit AccountStateBase(const engine::Type& dataType) : m_DataType(dataType) {}

    void OnNewAccount();
    void OnUpdateAccount(Ref<AccountStateData> data);
    bool TryLoadFromDisk();
    /// Stores the user data at once, without flushing.
    void Dirty() const;
    static void Log(std::string_view text);

private:
    const engine::Type& m_DataType;
    Ref<AccountStateData> m_AccountData;
};

template <class TData>
class AccountState : public AccountStateBase {
public:
    Ref<TData> UserData() const { return Cast<TData>(GenericUserData()); }

protected:
    AccountState() : AccountStateBase(TypeOf<TData>()) {}
};

/// The text in the colour of the account's log tags.
std::string AccountLogTag(std::string_view text);
