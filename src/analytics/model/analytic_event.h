#pragma once

#include <memory>
#include <span>

#include "analytics/model/analytic_property.h"

namespace Analytics::Core {

/// An event's name and typed attributes, and the base of the events that fill themselves in. A second attribute of
/// the same name and type replaces the first in its place.
class AnalyticEvent {
public:
    static constexpr const char* NA = "na";

    /// Throws `ArgumentNullException` for an empty name.
    explicit AnalyticEvent(std::string name);
    AnalyticEvent(const AnalyticEvent&) = delete;
    AnalyticEvent& operator=(const AnalyticEvent&) = delete;
    virtual ~AnalyticEvent();

    void Add(const IAnalyticProperty& property);
    void AddRange(std::span<const AnalyticProperty> properties);
    void AddString(std::string_view name, std::string_view value, const Ref<StringCapPolicy>& policy = nullptr) {
        Add(String(name, value, policy));
    }
    void AddInt(std::string_view name, int32_t value) { Add(Integer(name, value)); }
    void AddFloat(std::string_view name, float value) { Add(Float(name, value)); }
    void AddBool(std::string_view name, bool value) { Add(Bool(name, value)); }
    void AddDate(std::string_view name, int64_t timestamp, bool isUTC) { Add(Date(name, timestamp, isUTC)); }
    void AddDate(std::string_view name, DateTime dateTime, bool isUTC) { Add(Date(name, dateTime, isUTC)); }

    const std::string& Name() const { return m_Name; }
    /// Throws once the event is disposed.
    AnalyticAttributes& GetProperties();
    /// Gives the attributes back to the pool, as the destructor would.
    void Dispose();

private:
    std::string m_Name;
    std::shared_ptr<AnalyticAttributes> m_Properties;
};

} // namespace Analytics::Core
