#pragma once

#include <string>
#include <string_view>

#include "account/account_substate.h"
#include "engine/base/containers.h"

/// Values by key. Each of the four types has its own keys.
class BasePrefsState : public DiskDirectorData {
    QUOR_TYPE(BasePrefsState);

public:
    /// These leave `value` alone when the key is absent.
    bool TryGetString(std::string_view key, std::string& value) const;
    bool TryGetInt(std::string_view key, int& value) const;
    bool TryGetFloat(std::string_view key, float& value) const;
    bool TryGetBool(std::string_view key, bool& value) const;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetBool(std::string_view key, bool value);

    void ClearStrings() { m_Strings.clear(); }
    void ClearInts() { m_Ints.clear(); }
    void ClearFloats() { m_Floats.clear(); }
    void ClearBools() { m_Bools.clear(); }

private:
    OrderedMap<std::string, std::string> m_Strings;
    OrderedMap<std::string, int> m_Ints;
    OrderedMap<std::string, float> m_Floats;
    OrderedMap<std::string, bool> m_Bools;
};

/// Makes the substate `T` a static key-value store that stays on the device. Every operation throws
/// `ArgumentNullException` before the login. A setter does nothing when the getter without a default already gives the
/// value.
template <class T, class TState = BasePrefsState>
class AccountBasePrefs : public QuorAccountSubstate<TState> {
public:
    static Ref<T> Instance() {
        Ref<T> instance = Director::Get<T>();
        if (!instance)
            throw engine::ArgumentNullException(TypeOf<T>().Name() + " doesn't exist, you must login before accessing");
        return instance;
    }

    static std::string GetString(std::string_view key, std::string defaultValue = {}) {
        State().TryGetString(key, defaultValue);
        return defaultValue;
    }
    static int GetInt(std::string_view key, int defaultValue = 0) {
        State().TryGetInt(key, defaultValue);
        return defaultValue;
    }
    static float GetFloat(std::string_view key, float defaultValue = 0) {
        State().TryGetFloat(key, defaultValue);
        return defaultValue;
    }
    static bool GetBool(std::string_view key, bool defaultValue = false) {
        State().TryGetBool(key, defaultValue);
        return defaultValue;
    }

    static void SetString(std::string_view key, std::string_view value) {
        if (GetString(key) != value) StateToChange().SetString(key, value);
    }
    static void SetInt(std::string_view key, int value) {
        if (GetInt(key) != value) StateToChange().SetInt(key, value);
    }
    static void SetFloat(std::string_view key, float value) {
        if (GetFloat(key) != value) StateToChange().SetFloat(key, value);
    }
    static void SetBool(std::string_view key, bool value) {
        if (GetBool(key) != value) StateToChange().SetBool(key, value);
    }
    /// For a value read with the default `absent`: compares with what that getter gives, so that a value equal to the
    /// type's default is still stored over an absent key.
    static void SetFloat(std::string_view key, float value, float absent) {
        if (GetFloat(key, absent) != value) StateToChange().SetFloat(key, value);
    }
    /// Flushes the change at once.
    static void ForceSetFloat(std::string_view key, float value) {
        if (GetFloat(key) == value) return;
        State().SetFloat(key, value);
        Self().ForceDirty(key);
    }

    static void ClearStrings() { DirtyState().ClearStrings(); }
    static void ClearInts() { DirtyState().ClearInts(); }
    static void ClearFloats() { DirtyState().ClearFloats(); }
    static void ClearBools() { DirtyState().ClearBools(); }

    DiskDirectorType Type() const override { return DiskDirectorType::ClientOnly; }
    virtual bool BecomeDirtyOnValueChange() const { return true; }

private:
    void OnInitializeFromDisk(bool firstInit) override {}
    void OnInitializeFromServer(const LoginResponse& login) override {}

    static AccountBasePrefs& Self() { return *Instance(); }
    static TState& State() { return *Self().m_State; }
    static TState& DirtyState() {
        Self().Dirty();
        return State();
    }
    static TState& StateToChange() { return Self().BecomeDirtyOnValueChange() ? DirtyState() : State(); }
};
