/*
 * Holds the four typed maps behind the key-value preferences and the names they are stored under.
 * The public getters and setters all pass through the two templates TryGet and Put, so the four
 * types behave alike.
 */
#include "account/prefs/account_base_prefs.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(BasePrefsState) {
    QUOR_FIELD(m_Strings).Key("strings");
    QUOR_FIELD(m_Ints).Key("ints");
    QUOR_FIELD(m_Floats).Key("floats");
    // Singular, unlike the other three names. Data that is already stored carries this name.
    QUOR_FIELD(m_Bools).Key("bool");
}

namespace {

template <class T>
bool TryGet(const OrderedMap<std::string, T>& values, std::string_view key, T& value) {
    const T* found = FindValue(values, key);
    // Writing only on a hit is what makes defaults work: AccountBasePrefs passes its default in as
    // `value`, so GetInt with a default of 5 gives 5 for an absent key.
    if (found) value = *found;
    return found != nullptr;
}

/// A key that is there already is found by its view, so that a steady count makes no string.
template <class V, class T>
void Put(OrderedMap<std::string, V>& map, std::string_view key, T&& value) {
    if (auto found = map.find(key); found != map.end()) {
        found.value() = std::forward<T>(value);
    } else {
        // Only a first write copies the key, so the caller's view need not outlive the call.
        map.emplace(std::string(key), std::forward<T>(value));
    }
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
    Put(m_Strings, key, value);
}

void BasePrefsState::SetInt(std::string_view key, int value) {
    Put(m_Ints, key, value);
}

void BasePrefsState::SetFloat(std::string_view key, float value) {
    Put(m_Floats, key, value);
}

void BasePrefsState::SetBool(std::string_view key, bool value) {
    Put(m_Bools, key, value);
}
