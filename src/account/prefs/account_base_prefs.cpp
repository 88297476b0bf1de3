#include "account/prefs/account_base_prefs.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(BasePrefsState) {
    QUOR_FIELD(m_Strings).Key("strings");
    QUOR_FIELD(m_Ints).Key("ints");
    QUOR_FIELD(m_Floats).Key("floats");
    QUOR_FIELD(m_Bools).Key("bool");
}

namespace {

template <class T>
bool TryGet(const OrderedMap<std::string, T>& values, std::string_view key, T& value) {
    const T* found = FindValue(values, key);
    if (found) value = *found;
    return found != nullptr;
}

} // namespace

bool BasePrefsState::TryGetString(std::string_view key, std::string& value) const {
    return TryGet(m_Strings, key, value);
}

bool BasePrefsState::TryGetInt(std::string_view key, int& value) const {
    return TryGet(m_Ints, key, value);
}

bool BasePrefsState::TryGetFloat(std::string_view key, float& value) const {
    return TryGet(m_Floats, key, value);
}

bool BasePrefsState::TryGetBool(std::string_view key, bool& value) const {
    return TryGet(m_Bools, key, value);
}

void BasePrefsState::SetString(std::string_view key, std::string_view value) {
    m_Strings[std::string(key)] = value;
}

void BasePrefsState::SetInt(std::string_view key, int value) {
    m_Ints[std::string(key)] = value;
}

void BasePrefsState::SetFloat(std::string_view key, float value) {
    m_Floats[std::string(key)] = value;
}

void BasePrefsState::SetBool(std::string_view key, bool value) {
    m_Bools[std::string(key)] = value;
}
