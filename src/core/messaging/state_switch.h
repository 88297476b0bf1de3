#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/event.h"

namespace Core {

/// An on/off state that several independent reasons can hold at once.
class StateSwitch {
public:
    using StateChangeDelegate = Delegate<void(bool)>;

    virtual ~StateSwitch() = default;

    bool State() const { return Count() >= m_OnCount; }
    explicit operator bool() const { return State(); }
    /// The number of keys that are on.
    virtual int Count() const = 0;

    /// Raised when the whole switch flips, not for each key.
    Event<bool> OnStateChanged;

protected:
    explicit StateSwitch(int onCount) : m_OnCount(onCount) {}

    /// Tells the listeners if the key just changed flipped the switch to `state`; true if it still stands at that edge.
    bool ReportChange(bool state);

private:
    int m_OnCount;
};

/// On while at least `onCount` keys are on.
template <class T>
class InverseStateSwitch : public StateSwitch {
public:
    using Comparer = bool (*)(const T&, const T&);

    explicit InverseStateSwitch(int onCount, Comparer equals = nullptr) : StateSwitch(onCount), m_Equals(equals) {}

    /// True when this call turned the switch on.
    bool SwitchOn(const T& key) {
        if (ContainsKey(key)) return false;
        m_Keys.push_back(key);
        return ReportChange(true);
    }

    /// True when this call turned the switch off.
    bool SwitchOff(const T& key) {
        const auto found = Find(key);
        if (found == m_Keys.end()) return false;
        m_Keys.erase(found);
        return ReportChange(false);
    }

    bool ContainsKey(const T& key) const { return Find(key) != m_Keys.end(); }
    int Count() const override { return static_cast<int>(m_Keys.size()); }
    const std::vector<T>& Elements() const { return m_Keys; }

private:
    auto Find(const T& key) const {
        return std::find_if(m_Keys.begin(), m_Keys.end(),
                            [&](const T& other) { return m_Equals ? m_Equals(other, key) : other == key; });
    }

    std::vector<T> m_Keys;
    Comparer m_Equals;
};

/// On while at least one key is on.
template <class T>
class StateSwitchT : public InverseStateSwitch<T> {
public:
    StateSwitchT() : InverseStateSwitch<T>(1) {}
    explicit StateSwitchT(typename InverseStateSwitch<T>::Comparer equals) : InverseStateSwitch<T>(1, equals) {}
};

} // namespace Core
