/*
 * Rewrites a nested tree, in which keys that start with a slash are child nodes, as flat lists
 * joined by node IDs. A first pass walks the nesting and gives each node its ID and full path; a
 * second turns each node's body into entries of the node, link, condition, track and opportunity
 * lists. The passes must stay in that order, because a transition or pointer may name a node that
 * comes later in the source.
 */
#include "act/graph/tree_source.h"

#include "act/graph/act_tree.h"
#include "engine/base/format.h"
#include "engine/reflect/serializer.h"

using engine::Json;
using engine::SerializationException;

namespace Act {

namespace {

bool IsChildKey(std::string_view key) {
    return key.starts_with('/');
}

class TreeFlattener {
public:
    explicit TreeFlattener(const Json& source) {
        CollectChildren(source, Node::ROOT_ID, "");
        for (const auto& [key, value] : source.Members()) {
            // Keys of the root that are not children are copied as they stand. This precedes
            // AddNode, so a list given here is extended by the nodes' entries rather than
            // replaced.
            if (!IsChildKey(key)) m_Flat.Set(key, value);
        }
        for (const SourceNode& node : m_Nodes) AddNode(node);
        // IDs run from 1 to the number of nodes, so three nodes leave 4 as the next free one.
        m_Flat.Set("m_NextNodeID", m_Nodes.size() + 1);
    }

    Json Take() { return std::move(m_Flat); }

private:
    struct SourceNode {
        int ID;
        int ParentID;
        std::string Path;
        // Points into the source, which therefore has to stay alive and unchanged while the
        // flattener is being constructed.
        const Json* Body;
    };

    void CollectChildren(const Json& parent, int parentID, const std::string& parentPath) {
        for (const auto& [key, body] : parent.Members()) {
            if (!IsChildKey(key)) continue;
            const std::string path = parentPath + key;
            if (!body.IsObject()) throw SerializationException(path, "a node is an object");
            // Numbering is depth first, and 0 is left to the root: with /A holding /B, followed by
            // /C, they get 1, 2 and 3. The ID is also the node's position in m_Nodes plus one, so
            // it is taken before the push.
            const int id = static_cast<int>(m_Nodes.size()) + 1;
            m_Nodes.push_back({id, parentID, path, &body});
            CollectChildren(body, id, path);
        }
    }

    void AddNode(const SourceNode& node) {
        Json flat = Json::Object({{"m_Name", node.Path.substr(node.Path.rfind('/') + 1)}, {"m_ID", node.ID}});
        for (const auto& [key, value] : node.Body->Members()) {
            if (key == "When") {
                AddBlocks("m_Conditions", value, node);
            } else if (key == "Tracks") {
                AddBlocks("m_Tracks", value, node);
            } else if (key == "Next") {
                for (const Json& transition : value.Items()) AddOpportunity(transition, node);
            } else if (key == "Pointer") {
                flat.Set("m_PointerID", FindID(value.AsString(), node));
            } else if (!IsChildKey(key)) {
                throw SerializationException(node.Path, Concat("a node has no '", key, "'"));
            }
        }
        List("m_Nodes").Append(std::move(flat));
        List("m_NodeLinks").Append(Json::Object({{"m_ParentID", node.ParentID}, {"m_ChildID", node.ID}}));
    }

    /// Each is `"ClassName"` or `{ ClassName: { fields } }`.
    void AddBlocks(std::string_view list, const Json& blocks, const SourceNode& node) {
        // Each block is copied, since it is rewritten below while the source is const.
        for (Json block : blocks.Items()) {
            if (block.IsString()) block = Json::Object({{block.AsString(), Json::Object()}});
            if (!block.IsObject() || block.Size() != 1 || !block.Members().front().second.IsObject()) {
                throw SerializationException(node.Path, "expected a class name, or { ClassName: { fields } }");
            }
            block.Members().front().second.Set("m_NodeID", node.ID);
            List(list).Append(std::move(block));
        }
    }

    /// A bare name is taken when the node ends; `{ To, StartTime, EndTime }` is a window.
    void AddOpportunity(const Json& transition, const SourceNode& node) {
        // The negative start time is what makes IsAvailableOnEnd true for a bare name.
        Json flat = transition.IsString() ? Json::Object({{"To", transition}, {"m_StartTime", -1}}) : transition;
        flat.Set("m_ToID", FindID(flat.At("To").AsString(), node));
        flat.Set("m_FromID", node.ID);
        flat.Remove("To");
        List("m_Opportunities").Append(std::move(flat));
    }

    /// A sibling of that name, or else the only node whose path ends so.
    int FindID(const std::string& name, const SourceNode& from) const {
        const std::string ending = IsChildKey(name) ? name : '/' + name;
        // For a node at /Move/Run, the name Stop prefers /Move/Stop. Failing that, a single path
        // ending in /Stop will do, at any depth. A name with a leading slash is a full path and
        // gets no such fallback.
        const std::string preferred = IsChildKey(name) ? name : from.Path.substr(0, from.Path.rfind('/')) + ending;
        std::vector<int> matches;
        for (const SourceNode& node : m_Nodes) {
            // An exact path wins at once, even if several looser matches were gathered before it.
            if (node.Path == preferred) return node.ID;
            if (!IsChildKey(name) && node.Path.ends_with(ending)) matches.push_back(node.ID);
        }
        if (matches.size() == 1) return matches.front();
        throw SerializationException(
            from.Path, Concat(matches.empty() ? "no node is" : "several nodes are", " named '", name, "'"));
    }

    Json& List(std::string_view key) {
        Json* list = m_Flat.Find(key);
        return list ? *list : m_Flat.Set(key, Json::Array());
    }

    std::vector<SourceNode> m_Nodes;
    Json m_Flat = Json::Object();
};

} // namespace

Json FlattenTreeSource(const Json& source) {
    // Only the top level is examined: without a child key there, the source is returned as it is,
    // with none of the checks above.
    const bool nested = source.IsObject() && std::ranges::any_of(source.Members(), IsChildKey, &Json::Member::first);
    return nested ? TreeFlattener(source).Take() : source;
}

} // namespace Act
