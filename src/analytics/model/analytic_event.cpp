/*
 * Holds an event's name and its attributes, in a map borrowed from a shared pool between
 * construction and Dispose.
 */
#include "analytics/model/analytic_event.h"

#include "core/pools/collection_pool.h"
#include "engine/base/format.h"

namespace Analytics::Core {

using Pool = CollectionPool<AnalyticAttributes>;

AnalyticEvent::AnalyticEvent(std::string name) : m_Name(std::move(name)) {
    // Checked before the pool is asked, since the destructor does not run after a throwing
    // constructor and the map would not be returned.
    if (m_Name.empty()) throw engine::ArgumentNullException("name");
    m_Properties = Pool::Request();
}

AnalyticEvent::~AnalyticEvent() {
    Dispose();
}

void AnalyticEvent::Add(const IAnalyticProperty& property) {
    // Prefix "i32__" and name "count" give the key "i32__count".
    GetProperties()[Concat(property.NamePrefix(), property.Name())] = property.Value();
}

void AnalyticEvent::AddRange(std::span<const AnalyticProperty> properties) {
    for (const AnalyticProperty& property : properties) Add(property);
}

AnalyticAttributes& AnalyticEvent::GetProperties() {
    if (!m_Properties) throw engine::InvalidOperationException(Concat("The event ", m_Name, " has been disposed"));
    return *m_Properties;
}

void AnalyticEvent::Dispose() {
    // Clearing the pointer makes a second Dispose harmless.
    if (m_Properties) Pool::Return(std::exchange(m_Properties, nullptr));
}

} // namespace Analytics::Core
