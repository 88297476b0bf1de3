#include "engine/base/ref.h"

#include "engine/base/event.h"
#include "engine/base/exception.h"
#include "support/allocations.h"
#include "support/engine_test.h"

using testing::ElementsAre;

namespace {

struct Node : virtual Object {
    explicit Node(Ref<Node>* escape = nullptr, bool fail = false) {
        if (escape) *escape = this;
        if (fail) throw engine::Exception("constructor failed");
    }
    void Hear(int value) { Heard.push_back(value); }
    void HearTwice(int value) { Heard.insert(Heard.end(), 2, value); }

    Weak<Node> Owner;
    Ref<Node> Child;
    std::vector<int> Heard;
};

int LiveNodes() {
    return engine::CountLiveObjects()["Node"];
}

TEST(RefTest, AWeakBackPointerDoesNotKeepItsOwner) {
    auto owner = New<Node>();
    const auto child = owner->Child = New<Node>();
    child->Owner = owner;
    EXPECT_EQ(LiveNodes(), 2);

    owner = nullptr;
    EXPECT_EQ(LiveNodes(), 1);
    EXPECT_FALSE(child->Owner);
    EXPECT_FALSE(child->Owner.Lock());
    EXPECT_THROW(child->Owner->Hear(1), engine::NullReferenceException);
    EXPECT_THROW(owner->Hear(1), engine::NullReferenceException);
}

TEST(RefTest, AReferenceThatOutlivesALocalOrAFailedConstructorThrows) {
    Ref<Node> escaped;
    {
        Node local(&escaped);
        EXPECT_TRUE(escaped);
    }
    EXPECT_THROW(escaped->Hear(1), engine::NullReferenceException);

    EXPECT_THROW(New<Node>(&escaped, true), engine::Exception);
    EXPECT_FALSE(Ref<Object>(escaped));
    EXPECT_EQ(LiveNodes(), 0);
}

TEST(EventTest, AFreshlyBoundDelegateRemovesItsTwinOnly) {
    const auto a = New<Node>();
    const auto b = New<Node>();
    Event<int> event;
    event += Bind(a, &Node::Hear);
    event += Bind(a, &Node::HearTwice);
    event += Bind(b, &Node::Hear);
    event -= Bind(a, &Node::Hear);
    event(7);
    EXPECT_THAT(a->Heard, ElementsAre(7, 7));
    EXPECT_THAT(b->Heard, ElementsAre(7));
}

TEST(EventTest, ChangesDuringACallTakeEffectInTheNext) {
    const auto late = New<Node>();
    Weak<Node> removed;
    int heardByRemoved = 0;
    Event<int> event;
    event += [&](int) {
        event.Clear();
        event += Bind(late, &Node::Hear);
    };
    {
        const auto target = New<Node>();
        removed = target;
        event += Bind(target, [&](int) { heardByRemoved += removed ? 1 : 100; });
    }

    event(1);
    event(2);
    EXPECT_EQ(heardByRemoved, 1);
    EXPECT_FALSE(removed);
    EXPECT_THAT(late->Heard, ElementsAre(2));
}

TEST(EventTest, BindingAndCallingAllocateNothing) {
    const auto node = New<Node>();
    node->Heard.reserve(2);
    Event<int> event;
    event += Bind(node, &Node::Hear);

    const AllocationCounter allocations;
    event(1);
    Delegate<void(int)>(Bind(node, &Node::Hear))(2);
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST(DelegateTest, MayClearItselfWhileItRuns) {
    Delegate<std::string()> delegate;
    delegate = [&delegate, text = std::string(100, 'x')] {
        delegate = nullptr;
        return text;
    };
    EXPECT_EQ(delegate().size(), 100u);
    EXPECT_THROW(delegate(), engine::NullReferenceException);
}

} // namespace
