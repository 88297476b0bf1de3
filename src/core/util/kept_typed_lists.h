#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/ref.h"

namespace Core::Util {

/// The members of a list of references that are a `T`, kept per `T` for a list that is asked the same question many
/// times a frame (a unit's shared components at each hit, a hero's upgrade copies at each shot). The answers stand
/// while the list names the same objects in the same order; any change to it has every answer made again at the next
/// question. An answer is a list of its own: hold it while walking it, and a change to the source meanwhile leaves it
/// whole. It keeps members that were destroyed after it was made: test each one before use.
///
/// An answer that nobody holds any more when the list changes is emptied and refilled in place at its next question,
/// so that a list that changes late in a long fight (a unit's part added at its first blow) makes no new answers.
template <class U>
class KeptTypedLists {
public:
    template <class T>
    using List = std::shared_ptr<const std::vector<Ref<T>>>;

    template <class T>
    List<T> Of(const std::vector<Ref<U>>& source) {
        if (!Names(source)) [[unlikely]]
            Forget(source);
        return Answer<T>(source);
    }
    /// As above, for a list whose owner counts its changes (`stamp`, as a scene object does its components'): while
    /// the same list shows the same count, the answers stand without a look at its members, which for a unit's long
    /// list of components are a dozen cache lines or more.
    template <class T>
    List<T> Of(const std::vector<Ref<U>>& source, uint32_t stamp) {
        if (!m_Stamped || m_Stamp != stamp || m_StampedSource != &source) [[unlikely]]
            Restamp(source, stamp);
        return Answer<T>(source);
    }

private:
    struct Kept {
        const std::type_info* Type;
        std::shared_ptr<void> Members;
        /// Empties the members, keeping their room.
        void (*Empty)(void*);
        /// Whether the members answer the list as it was last seen.
        bool Current;
    };

    template <class T>
    static void EmptyMembers(void* members) {
        static_cast<std::vector<Ref<T>>*>(members)->clear();
    }

    /// A question asked again is answered in a few lines, which its callers take in: making an answer, and looking at
    /// the list again, are kept out of line, so that a hit or a shot that asks runs none of their code.
    template <class T>
    List<T> Answer(const std::vector<Ref<U>>& source) {
        for (const Kept& answer : m_Answers) {
            if (answer.Type != &typeid(T)) continue;
            if (answer.Current) [[likely]]
                return std::static_pointer_cast<const std::vector<Ref<T>>>(answer.Members);
            break;
        }
        return Make<T>(source);
    }

    [[gnu::noinline]] void Restamp(const std::vector<Ref<U>>& source, uint32_t stamp) {
        if (!Names(source)) Forget(source);
        m_Stamped = true;
        m_Stamp = stamp;
        m_StampedSource = &source;
    }

    /// The answer for `T` made afresh, in the place of a stale one if there is one.
    template <class T>
    [[gnu::noinline]] List<T> Make(const std::vector<Ref<U>>& source) {
        Kept* stale = nullptr;
        for (Kept& answer : m_Answers) {
            if (answer.Type != &typeid(T)) continue;
            stale = &answer;
            break;
        }
        // A stale answer that somebody still holds stays theirs, whole: a new one takes its place.
        std::shared_ptr<std::vector<Ref<T>>> members;
        if (stale && stale->Members.use_count() == 1) {
            members = std::static_pointer_cast<std::vector<Ref<T>>>(stale->Members);
            members->clear();
        } else {
            members = std::make_shared<std::vector<Ref<T>>>();
            members->reserve(SPARE);
        }
        for (const Ref<U>& item : source) {
            if (T* match = dynamic_cast<T*>(item.Get())) members->emplace_back(match);
        }
        if (stale) {
            stale->Members = members;
            stale->Current = true;
        } else {
            m_Answers.push_back({&typeid(T), members, &EmptyMembers<T>, true});
        }
        return members;
    }

    /// References compare by their objects' lifetime records, which the weak copies keep, so an object freed and
    /// another made at its address never pass for each other.
    bool Names(const std::vector<Ref<U>>& source) const {
        if (source.size() != m_Seen.size()) return false;
        // A strong and a weak reference to one object as a `U` hold the same two addresses, the object's and its
        // record's, so lists whose bytes agree name the same objects: one comparison of memory, in the usual case,
        // rather than one of each pair. (A weak copy made once its object was released holds no object address.)
        static_assert(sizeof(Ref<U>) == sizeof(Weak<U>) && std::is_standard_layout_v<Ref<U>> &&
                      std::is_standard_layout_v<Weak<U>>);
        if (source.empty() || std::memcmp(source.data(), m_Seen.data(), source.size() * sizeof(Ref<U>)) == 0)
            return true;
        for (std::size_t i = 0; i < source.size(); ++i) {
            if (!(source[i] == m_Seen[i])) return false;
        }
        return true;
    }
    /// The answers go stale; those that nobody holds let go of their members at once, so that a part taken out of
    /// the list is not kept by them.
    [[gnu::noinline]] void Forget(const std::vector<Ref<U>>& source) {
        // With room for a few more, as a unit gains a part or two in a fight.
        if (m_Seen.capacity() < source.size()) m_Seen.reserve(source.size() + SPARE);
        m_Seen.assign(source.begin(), source.end());
        for (Kept& answer : m_Answers) {
            answer.Current = false;
            if (answer.Members.use_count() == 1) answer.Empty(answer.Members.get());
        }
        m_Stamped = false;
    }

    /// The room that the seen list keeps beyond the list, and that an answer starts with.
    static constexpr std::size_t SPARE = 4;

    std::vector<Weak<U>> m_Seen;
    std::vector<Kept> m_Answers;
    /// The list and its count of changes when the answers were last found to fit it by its count.
    const std::vector<Ref<U>>* m_StampedSource = nullptr;
    uint32_t m_Stamp = 0;
    bool m_Stamped = false;
};

} // namespace Core::Util
