/*
 * Routes messages through `Messaging` and checks which handlers run, in what order and on which
 * record. Most tests bind methods of a `Porter` to a message kind, route a record of that kind and
 * compare what the handlers left behind: text in the shared `s_Trace`, or greetings counted on a
 * shared `Visitor`. `Add`, `Remove` and `Open` wrap this cycle for the `Opened` kind. A porter's
 * `Once` callback changes or routes messages from inside a running route, which is how the nested
 * cases are built.
 */
#include "core/messaging/messaging.h"

#include "core/build_config.h"
#include "engine/base/exception.h"
#include "engine/reflect/type.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;

struct DoorMessage : Messaging<DoorMessage> {
    enum class Type { Opened, Knocked, Closed };

    struct Opened : IMessageData {
        int Index = 0;
    };
};

// Has no handlers in these tests, so its route returns false even while `DoorMessage` handlers are
// registered.
struct BellMessage : Messaging<BellMessage> {
    enum class Type { Rang };
};

// `Object` is a virtual base so that `Traveller`, which reaches it through both `Luggage` and
// `Courier`, holds only one.
struct Visitor : virtual Object, IMessageData {
    int Greetings = 0;
};
struct Courier : Visitor {};
/// A visitor that lies elsewhere in its object than a plain one does.
struct Luggage : virtual Object {
    int Weight[5] = {};
};
struct Traveller : Luggage, Courier {};
// Message data that is no `Visitor`, so handlers of visitors must never receive it.
struct Parcel : virtual Object, IMessageData {};

using enum DoorMessage::Type;

std::string s_Trace;

struct Porter : virtual Object {
    explicit Porter(char name) : Name(name) {}

    // Takes the record by value, so the increment stays in this handler's copy and the next
    // handler still reads the index that was routed.
    void OnOpened(DoorMessage::Opened data) {
        s_Trace += Name + std::to_string(data.Index++);
        // The trace is written first, so entries of a nested route follow this one. `Once` is
        // emptied before it runs; otherwise a nested route that reaches this porter again would
        // call it without end.
        if (Once) std::exchange(Once, nullptr)();
    }
    void GreetByReference(Visitor& visitor) { ++visitor.Greetings; }
    void GreetByPointer(Visitor* visitor) const { ++visitor->Greetings; }
    void GreetByRef(const Ref<Visitor>& visitor) { ++visitor->Greetings; }
    // Adds 100 so that a wrongly accepted handler stands out from the others, which add 1 each.
    void GreetCourier(Ref<Courier> courier) { courier->Greetings += 100; }

    char Name;
    std::function<void()> Once;
};

class MessagingTest : public EngineTest {
protected:
    // A binding made from a `Ref` keeps its porter alive while registered, so callers may drop the
    // result.
    static Ref<Porter> Add(char name, int32_t sortOrder = 0) {
        const Ref<Porter> porter = New<Porter>(name);
        DoorMessage::RegisterAction(Opened, Bind(porter, &Porter::OnOpened), sortOrder);
        return porter;
    }
    static void Remove(const Ref<Porter>& porter) {
        // Builds a new binding: deregistering matches the target and method, not the binding
        // object that was registered.
        DoorMessage::DeregisterAction(Opened, Bind(porter, &Porter::OnOpened));
    }
    static std::string Open() {
        s_Trace.clear();
        // `Route` returns true even when all handlers of the kind have since been removed or
        // released; the trace is then empty.
        EXPECT_TRUE(DoorMessage::Route(Opened, DoorMessage::Opened{}));
        return s_Trace;
    }
};

TEST_F(MessagingTest, HandlersGetTheirOwnCopyInSortOrder) {
    // The extreme orders would overflow a comparison by subtraction. `m` and `n` share order 0 and
    // run as registered.
    Add('z', std::numeric_limits<int32_t>::max());
    Add('m');
    Add('a', std::numeric_limits<int32_t>::min());
    Add('n');
    EXPECT_EQ(Open(), "a0m0n0z0");
    EXPECT_FALSE(DoorMessage::Route(Closed, NullMessageData::Empty));
    EXPECT_FALSE(BellMessage::Route(BellMessage::Type::Rang, DoorMessage::Opened{}));
}

TEST_F(MessagingTest, AHandlerCountsOncePerSortOrderAndLosesTheOldestOrderFirst) {
    Add('m', 5);
    const Ref<Porter> a = Add('a', 10);
    // `a` already stands at order 10, so the first pass adds nothing and the second adds an entry
    // at 0. With `m` at 5 the route gives a, m, a. The first removal takes the entry at 10, the
    // older one, and the third finds nothing to remove.
    for (const int32_t order : {10, 0}) DoorMessage::RegisterAction(Opened, Bind(a, &Porter::OnOpened), order);
    EXPECT_EQ(Open(), "a0m0a0");
    Remove(a);
    EXPECT_EQ(Open(), "a0m0");
    Remove(a);
    Remove(a);
    EXPECT_EQ(Open(), "m0");
}

TEST_F(MessagingTest, ARouteKeepsItsHandlersWhileAnInnerOneSeesTheChanges) {
    const Ref<Porter> first = Add('a');
    // Held weakly, so the test can see that the porter is released once it is deregistered and the
    // outer route has ended.
    const Weak<Porter> removed = Add('b');
    first->Once = [&] {
        Remove(removed);
        Add('c');
        DoorMessage::Route(Opened, DoorMessage::Opened{.Index = 1});
    };
    // The outer route runs `a` with 0; the nested one then finds `a` and `c` with 1; the outer one
    // goes on to `b`, which it still holds, and never reaches `c`.
    EXPECT_EQ(Open(), "a0a1c1b0");
    EXPECT_FALSE(removed);
    EXPECT_EQ(Open(), "a0c0");
}

TEST_F(MessagingTest, KindsFirstHeardDuringARouteOfAnotherAreRoutedAtOnceAndTheRouteGoesOn) {
    const Ref<Porter> closer = New<Porter>('c');
    const Ref<Porter> late = New<Porter>('d');
    const Ref<Porter> knocker = New<Porter>('k');
    DoorMessage::RegisterAction(Closed, Bind(closer, &Porter::OnOpened));
    DoorMessage::RegisterAction(Closed, Bind(late, &Porter::OnOpened), 1);
    closer->Once = [&] {
        // Both kinds come before the one being routed.
        DoorMessage::RegisterAction(Knocked, Bind(knocker, &Porter::OnOpened));
        Add('o');
        EXPECT_TRUE(DoorMessage::Route(Knocked, DoorMessage::Opened{.Index = 5}));
        EXPECT_TRUE(DoorMessage::Route(Opened, DoorMessage::Opened{.Index = 7}));
    };
    s_Trace.clear();
    EXPECT_TRUE(DoorMessage::Route(Closed, DoorMessage::Opened{}));
    // `c` starts the `Closed` route, the nested routes give k5 and o7, and `d` still gets its turn
    // although two kinds were added meanwhile.
    EXPECT_EQ(s_Trace, "c0k5o7d0");
    EXPECT_EQ(Open(), "o0");
    s_Trace.clear();
    EXPECT_TRUE(DoorMessage::Route(Knocked, DoorMessage::Opened{.Index = 1}));
    EXPECT_TRUE(DoorMessage::Route(Closed, DoorMessage::Opened{.Index = 2}));
    EXPECT_EQ(s_Trace, "k1c2d2");

    // Kinds outside the usual numbering of an enumeration reach their handlers too, and only theirs.
    s_Trace.clear();
    // An `enum class` with no stated underlying type uses `int`, so these casts keep their values.
    for (const int kind : {-3, 4096, 70000})
        DoorMessage::RegisterAction(static_cast<DoorMessage::Type>(kind), Bind(knocker, &Porter::OnOpened));
    EXPECT_TRUE(DoorMessage::Route(static_cast<DoorMessage::Type>(4096), DoorMessage::Opened{.Index = 3}));
    EXPECT_TRUE(DoorMessage::Route(static_cast<DoorMessage::Type>(-3), DoorMessage::Opened{.Index = 4}));
    // 4097 lies next to a registered kind and 1000 between two of them; neither may be taken for a
    // neighbour.
    EXPECT_FALSE(DoorMessage::Route(static_cast<DoorMessage::Type>(4097), DoorMessage::Opened{}));
    EXPECT_FALSE(DoorMessage::Route(static_cast<DoorMessage::Type>(1000), DoorMessage::Opened{}));
    EXPECT_EQ(s_Trace, "k3k4");
}

TEST_F(MessagingTest, TheFirstHandlerFixesTheRecordType) {
    const Ref<Porter> porter = New<Porter>('a');
    EXPECT_EQ(DoorMessage::GetDataType(Knocked), nullptr);
    DoorMessage::RegisterAction(Knocked, Bind(porter, &Porter::GreetByReference));
    DoorMessage::RegisterAction(Knocked, Bind(porter, &Porter::GreetByPointer));
    DoorMessage::RegisterAction(Knocked, Bind(porter, &Porter::GreetByRef));
    // Comes after the type was fixed as `Visitor` and asks for a narrower one. It does not run
    // even for a `Courier`, whose count ends at 3 and not 103.
    DoorMessage::RegisterAction(Knocked, Bind(porter, &Porter::GreetCourier));
    EXPECT_EQ(DoorMessage::GetDataType(Knocked), &TypeOf<Visitor>());

    const Ref<Courier> courier = New<Courier>();
    EXPECT_TRUE(DoorMessage::Route(Knocked, courier));
    EXPECT_EQ(courier->Greetings, 3);
    EXPECT_THROW(DoorMessage::Route(Knocked, Ref<Visitor>()), engine::NullReferenceException);

    // Removing the last handler does not forget the record type: `Opened` still refuses a
    // `Courier` below.
    Remove(Add('b'));
    EXPECT_EQ(Open(), "");
    EXPECT_FALSE(DoorMessage::Route(Knocked, NullMessageData::Empty));
    EXPECT_FALSE(DoorMessage::Route(Opened, courier.Get()));
    EXPECT_THAT(TakeErrors(), ElementsAre(EndsWith("Expected Visitor is not assignable from received NullMessageData"),
                                          EndsWith("Expected Opened is not assignable from received Courier")));
}

TEST_F(MessagingTest, SharedRecordsOfClassesInTurnReachTheirHandlersAsTheirType) {
    const Ref<Porter> porter = New<Porter>('a');
    DoorMessage::RegisterAction(Knocked, Bind(porter, &Porter::GreetByReference));
    const Ref<Visitor> visitor = New<Visitor>();
    const Ref<Traveller> traveller = New<Traveller>();
    const Ref<Parcel> parcel = New<Parcel>();
    // Changing class between routes and repeating one covers both a fresh and a repeated type
    // check. Each round greets the visitor once and the traveller twice, and reports an error for
    // each of the two parcel routes.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(DoorMessage::Route(Knocked, visitor));
        EXPECT_TRUE(DoorMessage::Route(Knocked, traveller));
        EXPECT_TRUE(DoorMessage::Route(Knocked, traveller));
        EXPECT_FALSE(DoorMessage::Route(Knocked, parcel));
        EXPECT_FALSE(DoorMessage::Route(Knocked, parcel));
    }
    EXPECT_EQ(visitor->Greetings, 2);
    EXPECT_EQ(traveller->Greetings, 4);
    EXPECT_EQ(TakeErrors().size(), 4u);
}

TEST_F(MessagingTest, AFailingHandlerEndsTheRouteOnlyInDevelopment) {
    const Ref<Porter> failing = Add('a');
    Add('b');
    const auto fail = [] { throw engine::IOException("jammed"); };

    failing->Once = fail;
    // The handler's `IOException` comes out as an `InvalidOperationException`, and `b` is not
    // reached.
    EXPECT_THROW(Open(), engine::InvalidOperationException);
    EXPECT_EQ(s_Trace, "a0");

    Core::BuildConfig::Current().IsRelease = true;
    // Set again because the first route used it up. In a release build the exception is logged and
    // `b` still runs.
    failing->Once = fail;
    EXPECT_EQ(Open(), "a0b0");
    EXPECT_THAT(TakeErrors(), ElementsAre("Caught exception while routing message: IOException: jammed"));
}

TEST_F(MessagingTest, AStoredLambdaCanBeDeregistered) {
    // Kept in a variable because the same lambda written out twice has two different types, and
    // the removal has to find this one.
    const DoorMessage::Message<Visitor> greet = [by = 2](Visitor& visitor) { visitor.Greetings += by; };
    Visitor visitor;
    DoorMessage::RegisterAction(Knocked, greet);
    DoorMessage::Route(Knocked, &visitor);
    DoorMessage::DeregisterAction(Knocked, greet);
    DoorMessage::Route(Knocked, &visitor);
    EXPECT_EQ(visitor.Greetings, 2);
}

TEST_F(MessagingTest, AReleasedTargetIsSkipped) {
    {
        Porter gone('x');
        // Bound by plain address, which does not keep the porter alive; it is gone when the block
        // ends.
        DoorMessage::RegisterAction(Opened, Bind(&gone, &Porter::OnOpened));
    }
    EXPECT_EQ(Open(), "");
}

TEST_F(MessagingTest, RoutingAllocatesNothing) {
    for (int32_t order = 0; order < 10; ++order) {
        DoorMessage::RegisterAction(Knocked, Bind(New<Porter>('a'), &Porter::GreetByRef), order % 3);
    }
    Add('a');
    const Ref<Visitor> visitor = New<Visitor>();

    // Counting starts after the setup, since creating and registering handlers may allocate.
    const AllocationCounter allocations;
    DoorMessage::Route(Knocked, visitor);
    DoorMessage::Route(Opened, DoorMessage::Opened{});
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(visitor->Greetings, 10);
}

} // namespace
