#pragma once

#include "items/generators/item_generator.h"
#include "network/rpc/command.h"

/// What every generator does whose batches the server grants: it counts down, asks, and takes the server's schedule.
class OnlineItemGeneratorBase : public ItemGeneratorBase {
public:
    /// Seconds to wait after the server could not be reached.
    static constexpr int64_t NetworkFailureNextTry = 60;

    void Update() override;
    int64_t GetRemainingTime() const override { return m_Timer.GetRemainingTime(); }
    /// Does nothing while an earlier request is unanswered.
    void RequestGeneration();
    void OnItemGenerationFailed(RPC::ErrorType errorType, int errorCode);

protected:
    OnlineItemGeneratorBase(Ref<IInventoryQuery> query, int64_t initialDuration, Ref<IItemGenerationData> data,
                            bool hasFactory);

    virtual Ref<RPC::RequestBase> Send() = 0;
    void TakeReply(const Inventory& newTotals, int64_t nextGenerationTimestamp);

private:
    SafeLongTimer m_Timer;
    Ref<RPC::RequestBase> m_LastSentRequest;
};

/// A generator that asks with a `TRequest`. The reply offers `Updated` and `NextGenerationTimestamp`.
template <class TRequest, class TResponse>
class OnlineItemGenerator : public OnlineItemGeneratorBase {
public:
    OnlineItemGenerator(Ref<IInventoryQuery> query, int64_t initialDuration, Ref<IItemGenerationData> data,
                        const Delegate<Ref<TRequest>()>& onRequest)
        : OnlineItemGeneratorBase(std::move(query), initialDuration, std::move(data), static_cast<bool>(onRequest)),
          m_OnRequest(onRequest) {}

    bool OnItemGenerationSuccess(const Ref<TRequest>&, const Ref<TResponse>& reply) {
        TakeReply(reply->Updated(), reply->NextGenerationTimestamp());
        return true;
    }

private:
    Ref<RPC::RequestBase> Send() override {
        return m_OnRequest()->template RequestResponse<TRequest, TResponse>(
            Bind(this, &OnlineItemGenerator::OnItemGenerationSuccess),
            Bind(this, &OnlineItemGenerator::OnItemGenerationFailed));
    }

    Delegate<Ref<TRequest>()> m_OnRequest;
};

/// The online generators of one owner.
template <class TRequest, class TResponse>
class OnlineItemCollectionGenerator : public ItemGeneratorCollectionBase {
public:
    using Factory = Delegate<Ref<TRequest>(const std::string& generatorID)>;

    OnlineItemCollectionGenerator(Ref<IInventoryQuery> query, Factory onRequest)
        : ItemGeneratorCollectionBase(std::move(query)), m_OnRequest(std::move(onRequest)) {
        if (!m_OnRequest) throw engine::NullReferenceException("onRequest");
    }

    /// Throws `ArgumentException` for an ID that it already has.
    void Add(const Ref<IItemGenerationData>& data, int64_t initialDuration) {
        const std::string& id = data->ID();
        if (ContainsGenerator(id))
            throw engine::ArgumentException("generator with id:" + id + " has been already added");
        const auto request = [onRequest = m_OnRequest, id] { return onRequest(id); };
        AddGenerator(id, New<OnlineItemGenerator<TRequest, TResponse>>(m_Query, initialDuration, data, request));
    }

private:
    Factory m_OnRequest;
};
