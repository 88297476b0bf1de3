#include "engine/base/ref.h"

#include "engine/base/destroyed_count.h"
#include "engine/base/event.h"
#include "engine/base/exception.h"
#include "engine/base/life_watch.h"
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

/// A node whose walked fields begin a cache line of their own.
struct LinedNode : virtual Object {
    explicit LinedNode(bool fail = false) {
        if (fail) throw engine::Exception("constructor failed");
    }
    static constexpr size_t InlineLineStart();

    int32_t Head = 0;
    alignas(16) char Walked[64] = {};
    Weak<LinedNode> Other;
};

constexpr size_t LinedNode::InlineLineStart() {
    return offsetof(LinedNode, Walked);
}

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

/// A watch keeps the lifetime as a weak reference does, through copies and moves, so that it still answers once the
/// object's last reference is gone (a block freed under it would be read after its end).
TEST(RefTest, ALifeWatchTellsWhetherItsObjectLivesAfterTheLastReferenceGoes) {
    auto node = New<Node>();
    engine::LifeWatch watch(node.Get());
    engine::LifeWatch copy = watch;
    engine::LifeWatch moved = std::move(copy);
    EXPECT_TRUE(watch);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(engine::LifeWatch());

    node = nullptr;
    EXPECT_EQ(LiveNodes(), 0);
    EXPECT_FALSE(watch);
    EXPECT_FALSE(moved);
    watch = moved;
    EXPECT_FALSE(watch);
}

/// A node that can be marked destroyed, as an engine object is.
struct DoomedNode : virtual Object {
    void Doom() { MarkDestroyed(); }
};

/// A seen target is read again from its reference once some object has been destroyed, or its owner forgot it; a gone
/// or empty one is given as null.
TEST(RefTest, ASeenTargetIsReadAgainOnlyOnceAnObjectIsDestroyedOrItIsForgotten) {
    Ref<DoomedNode> held = New<DoomedNode>();
    const Ref<DoomedNode> first = held;
    engine::SeenAlive<DoomedNode> seen;
    EXPECT_EQ(seen.Of(held), first.Get());

    held = New<DoomedNode>();
    seen.Forget();
    EXPECT_EQ(seen.Of(held), held.Get());

    const uint64_t before = engine::DestroyedCount();
    held->Doom();
    EXPECT_EQ(engine::DestroyedCount(), before + 1);
    EXPECT_EQ(seen.Of(held), nullptr);
    EXPECT_EQ(seen.Of(held), nullptr) << "a destroyed object never lives again";

    held = nullptr;
    seen.Forget();
    EXPECT_EQ(seen.Of(held), nullptr);
    held = first;
    seen.Forget();
    EXPECT_EQ(seen.Of(held), first.Get());
}

TEST(RefTest, AnObjectThatNamesALineStartsItThereWhereverItsBlockLies) {
    // Blocks of every size in between, so that the heap hands out each of the four places in a line.
    std::vector<Ref<LinedNode>> nodes;
    std::vector<std::vector<char>> between;
    for (int i = 0; i < 16; ++i) {
        nodes.push_back(New<LinedNode>());
        between.emplace_back(static_cast<size_t>(i) * 16 + 8);
    }
    for (const Ref<LinedNode>& node : nodes) EXPECT_EQ(reinterpret_cast<uintptr_t>(node->Walked) % 64, 0u);
    EXPECT_EQ(engine::CountLiveObjects()["LinedNode"], 16);
    // The block goes with the last reference, weak or strong, from wherever the object was moved to.
    Weak<LinedNode> outliving = nodes.front();
    nodes.back()->Other = nodes.front();
    nodes.clear();
    EXPECT_FALSE(outliving);
    EXPECT_EQ(engine::CountLiveObjects()["LinedNode"], 0);
    outliving = nullptr;
    EXPECT_THROW(New<LinedNode>(true), engine::Exception);
    EXPECT_EQ(engine::CountLiveObjects()["LinedNode"], 0);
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
