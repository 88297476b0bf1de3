#pragma once

#include <string>
#include <string_view>

#include "analytics/tagged_logger.h"
#include "engine/base/event.h"
#include "engine/reflect/serializer.h"

namespace MasterHarnvik {

/// Turns records into text and back.
class ISerializer : public virtual Object {
public:
    virtual std::string Serialize(const Ref<Object>& record) = 0;
    /// Empty for a text that cannot be read.
    virtual Ref<Object> Deserialize(const engine::Type& type, std::string_view text) = 0;
};

/// Writes a record's registered fields as JSON.
class JsonRecordSerializer : public ISerializer {
public:
    explicit JsonRecordSerializer(engine::TypeTags nameHandling) : m_NameHandling(nameHandling) {}

    std::string Serialize(const Ref<Object>& record) override;
    Ref<Object> Deserialize(const engine::Type& type, std::string_view text) override;

    Event<const Ref<Object>&> Serialized;

private:
    engine::TypeTags m_NameHandling;
};

/// Texts by key.
class IStorage : public virtual Object {
public:
    virtual void Save() = 0;
    virtual void SetString(std::string_view key, std::string_view data) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
};

/// The device's own keys. Values reach the disk with the preference store's next flush.
class GlobalPreferenceStorage : public IStorage {
public:
    void Save() override {}
    void SetString(std::string_view key, std::string_view data) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
};

/// The keys of the signed-in profile.
class PlayerPreferenceStorage : public IStorage {
public:
    void Save() override;
    void SetString(std::string_view key, std::string_view data) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
};

/// Keeps one record under one key, whatever its class. Its logs are redacted.
class RecordHandlerBase : public virtual Object {
public:
    /// Gives a default record when nothing readable is stored.
    void Load();
    void Save();

    Event<> Saved;
    /// Raised with a stored text that cannot be read, which the next save would replace.
    Event<const std::string&> LoadFailed;

protected:
    RecordHandlerBase(const engine::Type& type, Ref<ISerializer> serializer, Ref<ILogger> logger, Ref<IStorage> storage,
                      std::string key);

    Ref<Object> m_Value;

private:
    const std::string& GetStorageKey() const { return m_Key.empty() ? m_Type.Name() : m_Key; }

    const engine::Type& m_Type;
    Ref<ISerializer> m_Serializer;
    Ref<ILogger> m_Logger;
    Ref<IStorage> m_Storage;
    std::string m_Key;
};

template <class T>
class RecordHandler : public RecordHandlerBase {
public:
    RecordHandler(Ref<ISerializer> serializer, Ref<ILogger> logger, Ref<IStorage> storage, std::string key)
        : RecordHandlerBase(TypeOf<T>(), std::move(serializer), std::move(logger), std::move(storage), std::move(key)) {
    }

    /// Empty before `Load`.
    Ref<T> Value() const { return Cast<T>(m_Value); }
};

} // namespace MasterHarnvik
