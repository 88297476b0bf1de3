#pragma once

#include <algorithm>
#include <functional>
#include <ranges>
#include <string>
#include <vector>

#include "core/player_prefs.h"
#include "engine/base/containers.h"

namespace prefs_detail {

bool Read(std::string_view key, bool defaultValue);
int Read(std::string_view key, int defaultValue);
float Read(std::string_view key, float defaultValue);
std::string Read(std::string_view key, const std::string& defaultValue);

void Write(std::string_view key, bool value);
void Write(std::string_view key, int value);
void Write(std::string_view key, float value);
void Write(std::string_view key, const std::string& value);

/// Throws `OutOfRangeException` unless a list of that size has `count` elements from `index` on.
void CheckRange(int index, int count, int size);

} // namespace prefs_detail

/// A value that is bound to a key of the signed-in profile's preferences.
template <class T>
class PlayerPrefsValue {
public:
    explicit PlayerPrefsValue(std::string key, T defaultValue = {})
        : Key(std::move(key)), DefaultValue(std::move(defaultValue)) {}
    virtual ~PlayerPrefsValue() = default;

    virtual T Get() const = 0;
    virtual void Set(const T& value) = 0;
    operator T() const { return Get(); }

    std::string Key;
    T DefaultValue;
};

/// One value, read from the store at every use. A flag is stored as 1 or 0.
template <class T>
class PlayerPrefsSingle : public PlayerPrefsValue<T> {
public:
    using PlayerPrefsValue<T>::PlayerPrefsValue;

    T Get() const override { return prefs_detail::Read(this->Key, this->DefaultValue); }
    void Set(const T& value) override { prefs_detail::Write(this->Key, value); }
};

using PlayerPrefsBool = PlayerPrefsSingle<bool>;
using PlayerPrefsInt = PlayerPrefsSingle<int>;
using PlayerPrefsFloat = PlayerPrefsSingle<float>;
using PlayerPrefsString = PlayerPrefsSingle<std::string>;

/// A list that is read once and then written through, element i under the key followed by i. It is a constant range,
/// so the standard algorithms search, copy and convert it. A bad index throws before anything changes.
template <class T>
class PlayerPrefsList : public PlayerPrefsValue<std::vector<T>> {
public:
    using List = std::vector<T>;

    explicit PlayerPrefsList(std::string key, List defaultValue = {})
        : PlayerPrefsValue<List>(std::move(key), std::move(defaultValue)) {
        while (PlayerPrefs::HasKey(ElementKey(Count()))) m_Values.push_back(ReadValue(Count()));
    }

    List Get() const override { return m_Values; }
    const List& AsReadOnly() const { return m_Values; }
    int Count() const { return CountOf(m_Values); }
    T operator[](int index) const { return At(m_Values, index); }
    auto begin() const { return m_Values.begin(); }
    auto end() const { return m_Values.end(); }
    bool Contains(const T& item) const { return ContainsItem(m_Values, item); }
    int IndexOf(const T& item) const { return engine::IndexOf(m_Values, item); }

    void Set(const List& values) override {
        Rewrite([&] { m_Values = values; });
    }
    void SetAt(int index, const T& value) {
        At(m_Values, index) = value;
        WriteValue(index);
    }
    void Add(const T& value) {
        m_Values.push_back(value);
        WriteValue(Count() - 1);
    }
    void AddRange(List values) {
        for (const T& value : values) Add(value);
    }
    void Insert(int index, const T& value) { InsertRange(index, {value}); }
    void InsertRange(int index, List values) {
        Rewrite([&] { m_Values.insert(Range(index, 0).begin(), values.begin(), values.end()); });
    }

    void Reverse() { Reverse(0, Count()); }
    void Reverse(int index, int count) {
        const auto range = Range(index, count);
        Rewrite([&] { std::reverse(range.begin(), range.end()); });
    }
    template <class Less = std::less<T>>
    void Sort(Less less = {}) {
        Sort(0, Count(), less);
    }
    template <class Less = std::less<T>>
    void Sort(int index, int count, Less less = {}) {
        const auto range = Range(index, count);
        Rewrite([&] { std::sort(range.begin(), range.end(), less); });
    }

    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index >= 0) RemoveAt(index);
        return index >= 0;
    }
    template <class Predicate>
    int RemoveAll(Predicate predicate) {
        const int before = Count();
        Rewrite([&] { std::erase_if(m_Values, predicate); });
        return before - Count();
    }
    void RemoveAt(int index) { RemoveRange(index, 1); }
    void RemoveRange(int index, int count) {
        const auto range = Range(index, count);
        Rewrite([&] { m_Values.erase(range.begin(), range.end()); });
    }
    void TrimExcess() {
        Rewrite([&] { m_Values.shrink_to_fit(); });
    }
    void Clear() { Set({}); }

private:
    std::string ElementKey(int index) const { return this->Key + std::to_string(index); }
    T ReadValue(int index) const { return prefs_detail::Read(ElementKey(index), T{}); }
    void WriteValue(int index) const { prefs_detail::Write(ElementKey(index), (*this)[index]); }

    auto Range(int index, int count) {
        prefs_detail::CheckRange(index, count, Count());
        return std::ranges::subrange(m_Values.begin() + index, m_Values.begin() + index + count);
    }

    /// Makes the change, and leaves exactly the new elements' keys of those that the list had.
    void Rewrite(const std::function<void()>& change) {
        const int oldCount = Count();
        change();
        for (int index = Count(); index < oldCount; ++index) PlayerPrefs::DeleteKey(ElementKey(index));
        for (int index = 0; index < Count(); ++index) WriteValue(index);
    }

    List m_Values;
};

using PlayerPrefsBoolList = PlayerPrefsList<bool>;
using PlayerPrefsIntList = PlayerPrefsList<int>;
using PlayerPrefsFloatList = PlayerPrefsList<float>;
using PlayerPrefsStringList = PlayerPrefsList<std::string>;

/// Named values, each made at its first use.
namespace PrefsValues {

PlayerPrefsString& CachedUserName();
PlayerPrefsString& LastUsedUnitName();

} // namespace PrefsValues
