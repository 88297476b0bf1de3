/*
 * Defines the message through which game code hands facts to the analytics, as a set of kinds and
 * the data records that travel with them. A sender picks a kind and fills the matching record, and
 * the receiver has to read the record that belongs to that kind. Related records share a base for
 * their common fields, such as the session ID or the purchase's UUID and item. Most records are
 * plain carriers, while a few convert a value when they are built or read.
 */
#pragma once

#include <string>

#include "core/messaging/messaging.h"
#include "store/purchases/store_purchase.h"

// The records hold these types only through `Ref`, so their names are enough here. Code that
// reaches into the objects needs the full headers.
class AchievementChallengeController;
class AchievementChallengeData;
class AchievementChallengeInfo;
class EventChallengeData;
class EventComponentChallengesController;
class EventComponentExchangesController;
class EventExchangeSetData;
class StoreItemData;
class TaskChallengeData;
class TaskController;

namespace Core {
class SOCacheName;
}
namespace Harnvik::Mail {
class MailMessage;
}

/// What brought the player into a game session.
enum class SessionTrigger { Launch = 0, Background = 1, Local_Notification = 2, Push_Notification = 3, DeepLink = 4 };

/// Tells the analytics of things that no other message announces. A kind that has no record here and names none
/// routes `NullMessageData`.
struct AnalyticsMessage : Messaging<AnalyticsMessage> {
    // The values are written out, so a kind added at the end leaves the existing numbers
    // unchanged.
    enum class Type {
        AccountCreated = 0,
        BootstrapStart = 1,
        BootstrapEnd = 2,
        /// These two carry the tutorial overlay's segment.
        TutorialStart = 3,
        TutorialEnd = 4,
        /// `AnalyticsButtonPressMessage`.
        ButtonPressed = 5,
        PuzzleAttempted = 6,
        PuzzleExpired = 7,
        LoginRewardCollected = 8,
        /// These two carry the narrative menu.
        NarrativeSceneStarted = 9,
        NarrativeSceneEnded = 10,
        TechnicalPerformanceRecord = 11,
        TechnicalPerformancePause = 12,
        ZoneInitialize = 13,
        ZoneExit = 14,
        SessionStart = 15,
        SessionEnd = 16,
        /// `FeatureMessageData`.
        FeatureStatusUnlocked = 17,
        EventChallengeRedeemed = 18,
        EventExchangeRedeemed = 19,
        TaskChallengeRedeemed = 20,
        AchievementChallengeRedeemed = 21,
        Omitted = 22,
        /// `AnalyticsSettingsChange`.
        SettingsChanged = 23,
        /// `IAPAnalytics`; each of the next three has its own subclass of it.
        StoreOpened = 24,
        StoreRequest = 25,
        StoreReciptValidated = 26,
        StoreTransactionDone = 27,
        MailAction = 28,
        MailReceived = 29,
        DialogueInstanceCompleted = 30,
    };

    /// One sample period. Times are in milliseconds.
    struct TechnicalPerformance : IMessageData {
        // Each figure starts at zero, so one that the sender leaves out reads as zero and not as
        // an undefined value.
        int32_t FPS = 0;
        float Max = 0;
        float Min = 0;
        float Average = 0;
        float NoiseAverage = 0;
        int32_t NoiseFrameCount = 0;
        int32_t FrameCountTotal = 0;
        float NoisePercent = 0;
        float BelowNoiseThreshold = 0;
        float AboveNoiseThreshold = 0;
    };

    // This record and the ones for redeemed challenges share their names with enumerators of
    // `Type`. The names don't clash because `Type` is a scoped enum.
    struct EventExchangeRedeemed : IMessageData {
        std::string ExchangeUUID;
        Ref<EventComponentExchangesController> Controller;
        Ref<EventExchangeSetData> SetData;
        /// The set's exchange count before the reply updates it.
        int32_t Count = 0;
    };

    struct EventChallengeRedeemed : IMessageData {
        std::string ChallengeUUID;
        Ref<EventComponentChallengesController> Controller;
        Ref<EventChallengeData> ChallengeData;
        int32_t AwardedPoints = 0;
    };

    struct TaskChallengeRedeemed : IMessageData {
        std::string ChallengeUUID;
        Ref<TaskController> Task;
        Ref<TaskChallengeData> ChallengeData;
        int32_t AwardedPoints = 0;
    };

    struct AchievementChallengeRedeemed : IMessageData {
        Ref<AchievementChallengeController> Controller;
        Ref<AchievementChallengeData> ClaimedData;
        Ref<AchievementChallengeInfo> Info;
    };

    struct ZoneBehvaviourAnalytics : IMessageData {
        std::string ZoneType() const;
        /// In milliseconds.
        float TimeSinceEnter() const { return SecondsSinceEnter * 1000; }

        // `ZoneType` reads its text from this object's name, so it must not be empty by then.
        Ref<Core::SOCacheName> ZoneSettings;
        // Stored in seconds but read in milliseconds through `TimeSinceEnter`: 2.5 becomes 2500.
        float SecondsSinceEnter = 0;
        int32_t RewardCollectCount = 0;
    };

    struct SessionData : IMessageData {
        std::string SessionID;
    };

    struct StartSessionData : SessionData {
        // The leading `::` is needed because the string member `SessionTrigger` hides the enum of
        // the same name inside this struct. Having a constructor also means that the trigger text
        // can't be skipped when the record is built.
        StartSessionData(std::string sessionID, ::SessionTrigger trigger, std::string triggerID,
                         std::string triggerMessage);

        /// The trigger's name in lower case.
        std::string SessionTrigger;
        std::string SessionTriggerID;
        std::string SessionTriggerMessage;
    };

    struct EndSessionData : SessionData {
        std::string EndType;
        int64_t LastRecordedDuration = 0;
    };

    // The common part of the store records: which purchase it is and which item it concerns.
    struct IAPAnalytics : IMessageData {
        /// The purchase's context UUID.
        std::string UUID;
        Ref<StoreItemData> StoreItem;
    };

    /// `ReceiptID` is the receipt and `TransactionID` the platform's purchase token: both are secrets, which the
    /// analytics sends only as digests.
    struct IAPStoreRequest : IAPAnalytics {
        std::string ReceiptID;
        // `None` stands for the absence of a failure and is reported as "Success", so a failed
        // request has to set its reason here.
        StorePurchaseFailureReason RequestState = StorePurchaseFailureReason::None;
        std::string FailReason;
    };

    struct IAPStoreReciptValidated : IAPAnalytics {
        // Derives `ReciptValid` from the failure reason, which itself is not kept in the record;
        // only the text in `FailReason` remains.
        static IAPStoreReciptValidated CreateRecipt(std::string uuid, Ref<StoreItemData> storeItem, std::string receipt,
                                                    StorePurchaseFailureReason failureReason, std::string failReason,
                                                    std::string transactionID);

        std::string ReceiptID;
        // A record built without `CreateRecipt` counts as not valid until this is set.
        bool ReciptValid = false;
        std::string FailReason;
        std::string TransactionID;
    };

    struct IAPStoreTransactionDone : IAPAnalytics {
        std::string ReceiptID;
    };

    struct MailActionMessage : IMessageData {
        // A new action also needs an entry in the enum's registration and a case in
        // `MessageActionedEvent`, whose conversion throws for a value it doesn't list.
        enum class Action { Received = 0, Read = 1, Claimed = 2, Expired = 3, Deleted = 4 };

        Action MailAction = Action::Received;
        // Required: the mail events dereference it without a test.
        Ref<Harnvik::Mail::MailMessage> Mail;
    };

    struct DialogueMessage : IMessageData {
        std::string DialogueDataCollectionId;
        int32_t TokenQuantity = 0;
        int32_t DialogueDataCollectionSize = 0;
        std::string DialogueDataId;
        float DialogueDataDuration = 0;
        bool IsRandom = false;
        std::string DialogueSetDataSetId;
    };
};
