#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/services/director.h"
#include "engine/reflect/serializer.h"

class LoginResponse;

enum class DiskDirectorType {
    /// The state lives on the device; a login may adjust it.
    ClientOnly = 0,
    /// The server holds the state; a login rebuilds it.
    ClientServer = 1,
};

/// The base of every substate's record. A subclass is registered, and its default constructor gives the default state.
class DiskDirectorData : public virtual Object {
    QUOR_TYPE(DiskDirectorData);

public:
    /// When the record was last written.
    int64_t Timestamp() const { return m_Timestamp; }
    void SetTimestamp();

private:
    int64_t m_Timestamp = 0;
};

/// What the account root asks of each part of the account.
class IAccountSubstate : public virtual Object {
public:
    virtual void InitializeFromDisk(bool firstInit) = 0;
    virtual void InitializeFromServer(const LoginResponse& login) = 0;
    virtual void PostInitializeFromServer(const LoginResponse& login) = 0;
    virtual void UpdateFromServer(const LoginResponse& login) = 0;
    /// Stores a dirty record without flushing the store. False when it wrote nothing.
    virtual bool WriteToDisk(std::string& json) = 0;
    virtual void Dirty(std::string_view log = {}) = 0;
    /// Higher ones are initialised first.
    virtual int InitializationPriority() const = 0;
};

/// What every substate does, whatever its record: loading, dirty marking and writing.
class AccountSubstateBase : public IDirector, public IAccountSubstate {
public:
    struct InitPriority {
        static constexpr int Properties = 10;
        static constexpr int Default = 0;
        static constexpr int PersonalOffers = -5;
        static constexpr int Outfits = -10;
    };

    virtual DiskDirectorType Type() const = 0;
    /// Whether a `ClientServer` substate applies a login on top of its stored record, not of a default one.
    virtual bool LoadFromDiskBeforeServer() const { return false; }
    virtual engine::TypeTags JSONTypeNameHandling() const { return engine::TypeTags::None; }
    int InitializationPriority() const override { return InitPriority::Default; }

    /// Loads the record, so an override calls this first.
    void OnCreate() override { LoadFromDisk(); }

    void InitializeFromDisk(bool firstInit) final;
    void InitializeFromServer(const LoginResponse& login) final;
    void PostInitializeFromServer(const LoginResponse& login) final { OnPostInitializeFromServer(login); }
    void UpdateFromServer(const LoginResponse& login) final { OnUpdateFromServer(login); }
    bool WriteToDisk(std::string& json) override;
    /// Has the record written in this frame's late update.
    void Dirty(std::string_view log = {}) override;
    /// Writes the record and flushes the store now.
    void ForceDirty(std::string_view log = {});

    bool Active() const { return m_Active; }

    static std::string KeyFor(std::string_view userID, const engine::Type& substate);

protected:
    virtual void OnInitializeFromDisk(bool firstInit) = 0;
    virtual void OnInitializeFromServer(const LoginResponse& login) = 0;
    /// After a reconnect.
    virtual void OnUpdateFromServer(const LoginResponse& login) {}
    /// After every substate has taken the login.
    virtual void OnPostInitializeFromServer(const LoginResponse& login) {}
    virtual void OnPreWriteToDisk() {}

    /// Nothing while there is no account root.
    std::optional<std::string> GetKey() const;
    /// Replaces the record with the stored one, or, giving false, with a default one.
    bool LoadFromDisk();

    void Log(std::string_view context, std::string_view text) const;
    void LogWarning(std::string_view context, std::string_view text) const;
    void LogError(std::string_view context, std::string_view text) const;

    /// The substate's own to use.
    bool m_Active = false;

private:
    virtual const engine::Type& RecordType() const = 0;
    virtual DiskDirectorData& Record() const = 0;
    virtual void SetRecord(const Ref<Object>& record) = 0;

    void ResetRecord() { SetRecord(RecordType().Create()); }
    bool TakeStoredText(const std::string& key, const std::string& json);
    std::string LogPrefix(std::string_view context) const;

    bool m_Dirty = false;
};

/// One part of the account, kept in a record of class `TState`. The root creates every registered subclass.
///
///     class AccountPets : public QuorAccountSubstate<AccountPetsData> { ... };
///     QUOR_REGISTER(AccountPets) {}
template <class TState>
class QuorAccountSubstate : public AccountSubstateBase {
protected:
    /// Loading replaces it, so never keep a copy of the reference.
    Ref<TState> m_State;

private:
    const engine::Type& RecordType() const final { return TypeOf<TState>(); }
    DiskDirectorData& Record() const final { return *m_State; }
    void SetRecord(const Ref<Object>& record) final { m_State = Cast<TState>(record); }
};
