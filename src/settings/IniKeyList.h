// IniKeyList: the keys of one INI section in their order, placed by the insertion rule in
// logarithmic time and found by name without a scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/IniNameIndex.h"
#include "settings/IniPriorities.h"

namespace gf {

struct IniKey {
    std::string name;
    std::string value;
    // Whether the name reads as a number, and its value: kept with the name so that placing a
    // new key does not read every other name again.
    bool numericName = false;
    int32_t nameValue = 0;
};

// The keys are held in a tree balanced by random priorities (a treap) ordered by position. Every
// subtree's summary tells its size, whether it holds a non-numeric name, its largest numeric value
// and its greatest name: that is all the insertion rule asks of the keys ahead of a place, so the
// place of a new key is found on one path from the root.
class IniKeyList {
public:
    IniKeyList() = default;

    size_t size() const { return root_ == kNone ? 0 : summaryOf(root_).size; }
    const IniKey& at(size_t index) const { return nodes_[nodeAt(index)].key; }
    void setValue(size_t index, std::string value) { nodes_[nodeAt(index)].key.value = std::move(value); }

    // Inserts key before the first key that stops it: for a numeric name the first key that is
    // not numeric or has a larger value, for any other name the first key whose name is greater
    // byte by byte; at the end when none does. priority balances the tree and must be random.
    // Returns the new key's number.
    size_t insert(IniKey key, uint32_t priority);
    // Inserts the keys one after another as insert() would, drawing their priorities from
    // priorities, and leaves keys empty. Into an empty list, the keys before the first
    // non-numeric name that sorts before the name of a numeric key ahead of it are sorted once
    // (stable) and the tree is built from them in one pass; only the rest are placed one by one.
    void insertAll(std::vector<IniKey>& keys, IniPriorities& priorities);
    // Gives key number index a new name (and its numeric reading) in place.
    void rename(size_t index, std::string name, bool numericName, int32_t nameValue);
    void erase(size_t index);

    // Number of the first key of that name, or -1.
    int64_t findFirst(const std::string& name) const;

    // Calls visit(key) for every key in order.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        visitInOrder(root_, visit);
    }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    // Small sections are searched by name in order; a name index is kept from this size on.
    static constexpr size_t kIndexedFrom = 16;

    // What the insertion rule asks of the keys of a subtree.
    struct Summary {
        uint32_t size = 0;
        uint32_t maxNameNode = kNone;  // the node of the greatest name
        uint64_t maxPrefix = 0;        // its namePrefix
        int32_t maxNumber = 0;         // the largest numeric value, when hasNumber
        bool hasNumber = false;
        bool anyText = false;          // a non-numeric name
    };

    // Every node keeps the summaries of both its subtrees, so that the way down reads one node
    // per level; what that reads comes first, within one cache line.
    struct Node {
        uint32_t left = kNone;
        uint32_t right = kNone;
        uint32_t priority = 0;
        uint32_t parent = kNone;
        Summary leftSummary;
        uint64_t namePrefix = 0;  // the first 8 bytes of the name, big-endian, 0 past its end
        int32_t nameValue = 0;    // copies of the key's numeric reading
        bool numericName = false;
        uint32_t nameHash = 0;
        Summary rightSummary;
        IniKey key;
    };

    // Name of node a > name of node b, mostly decided by the prefixes alone. With equal prefixes
    // a name of at most 8 bytes is the start of the other one (the bytes past its end are 0 in
    // the prefix and so in the other name too), and only the lengths differ: repeated names are
    // told apart without comparing their bytes again.
    bool greater(uint64_t prefixA, uint32_t a, uint64_t prefixB, uint32_t b) const {
        if (prefixA != prefixB) return prefixA > prefixB;
        const std::string& nameA = nodes_[a].key.name;
        const std::string& nameB = nodes_[b].key.name;
        if (nameA.size() <= 8 || nameB.size() <= 8) return nameA.size() > nameB.size();
        return nameA.compare(8, std::string::npos, nameB, 8, std::string::npos) > 0;
    }
    Summary summaryOf(uint32_t t) const;
    // The summary of a subtree once node has joined it.
    void addToSummary(Summary& summary, uint32_t node) const;
    void setLeft(uint32_t t, uint32_t child);
    void setRight(uint32_t t, uint32_t child);
    void setName(uint32_t node);
    uint32_t nodeAt(size_t index) const;
    size_t positionOf(uint32_t node) const;
    bool stops(uint32_t at, uint32_t node) const;
    bool subtreeStops(const Summary& summary, uint32_t node) const;
    uint32_t insertNode(uint32_t t, uint32_t node, size_t& position);
    void split(uint32_t t, uint32_t node, uint32_t& before, uint32_t& from);
    uint32_t merge(uint32_t a, uint32_t b);
    uint32_t eraseAt(uint32_t t, size_t index);
    void buildIndex();
    void buildSorted(std::vector<IniKey>& keys, size_t count, IniPriorities& priorities);
    // Counts node under its name in the index, as the first of the name when it stands first.
    void indexName(uint32_t node);
    // Counts node out of its name's entry (dropping the entry with the last one); returns the
    // entry when node was its first key and other keys of the name remain, which the caller
    // points at the next one once node has left its place.
    IniNameIndex::Entry* unindexName(uint32_t node);
    // The node of the first key of that name in order; kNone when there is none.
    uint32_t firstNodeNamed(const std::string& name) const;
    // Whether the node held as the first of an index entry has this name.
    auto sameNameAs(const std::string& name) const {
        return [this, &name](uint32_t node) { return nodes_[node].key.name == name; };
    }

    template <typename Visit>
    void visitInOrder(uint32_t t, Visit& visit) const {
        if (t == kNone) return;
        visitInOrder(nodes_[t].left, visit);
        visit(nodes_[t].key);
        visitInOrder(nodes_[t].right, visit);
    }
    // Calls visit(node) for the nodes in order while it returns true; false when it stopped.
    template <typename Visit>
    bool visitNodes(uint32_t t, Visit&& visit) const {
        if (t == kNone) return true;
        return visitNodes(nodes_[t].left, visit) && visit(t) && visitNodes(nodes_[t].right, visit);
    }

    std::vector<Node> nodes_;
    std::vector<uint32_t> freeNodes_;
    uint32_t root_ = kNone;
    // The first node of every name, once the section is large.
    IniNameIndex index_;
};

}  // namespace gf
