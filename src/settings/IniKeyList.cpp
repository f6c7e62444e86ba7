// The key tree of an INI section: placing, finding, renaming and removing keys.
#include "settings/IniKeyList.h"

#include <algorithm>
#include <utility>

namespace gf {

namespace {

uint64_t prefixOf(const std::string& name) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return prefix;
}

// In keys kept in the rule's order (numeric names by value, then the others by byte order), the
// rule places a numeric name after the keys equal to it, and a non-numeric name as well unless the
// name of a numeric key ahead sorts after it byte by byte ("1a" after "5"): it stops there, among
// the numeric names. So up to the first such name, placing the keys one by one is a stable sort.
size_t sortablePrefix(const std::vector<IniKey>& keys) {
    const std::string* greatestNumeric = nullptr;
    for (size_t k = 0; k < keys.size(); ++k) {
        const IniKey& key = keys[k];
        if (key.numericName) {
            if (greatestNumeric == nullptr || key.name > *greatestNumeric) greatestNumeric = &key.name;
        } else if (greatestNumeric != nullptr && *greatestNumeric > key.name) {
            return k;
        }
    }
    return keys.size();
}

}  // namespace

IniKeyList::Summary IniKeyList::summaryOf(uint32_t t) const {
    Summary s;
    if (t == kNone) return s;
    const Node& n = nodes_[t];
    s.size = 1 + n.leftSummary.size + n.rightSummary.size;
    s.anyText = !n.numericName || n.leftSummary.anyText || n.rightSummary.anyText;
    s.hasNumber = n.numericName;
    s.maxNumber = n.nameValue;
    s.maxNameNode = t;
    s.maxPrefix = n.namePrefix;
    for (const Summary* side : {&n.leftSummary, &n.rightSummary}) {
        if (side->size == 0) continue;
        if (side->hasNumber && (!s.hasNumber || side->maxNumber > s.maxNumber)) {
            s.maxNumber = side->maxNumber;
            s.hasNumber = true;
        }
        if (greater(side->maxPrefix, side->maxNameNode, s.maxPrefix, s.maxNameNode)) {
            s.maxNameNode = side->maxNameNode;
            s.maxPrefix = side->maxPrefix;
        }
    }
    return s;
}

void IniKeyList::addToSummary(Summary& summary, uint32_t node) const {
    const Node& n = nodes_[node];
    if (summary.size == 0) {
        summary = Summary{1, node, n.namePrefix, n.nameValue, n.numericName, !n.numericName};
        return;
    }
    ++summary.size;
    summary.anyText = summary.anyText || !n.numericName;
    if (n.numericName && (!summary.hasNumber || n.nameValue > summary.maxNumber)) {
        summary.maxNumber = n.nameValue;
        summary.hasNumber = true;
    }
    if (greater(n.namePrefix, node, summary.maxPrefix, summary.maxNameNode)) {
        summary.maxNameNode = node;
        summary.maxPrefix = n.namePrefix;
    }
}

void IniKeyList::setLeft(uint32_t t, uint32_t child) {
    nodes_[t].left = child;
    nodes_[t].leftSummary = summaryOf(child);
    if (child != kNone) nodes_[child].parent = t;
}

void IniKeyList::setRight(uint32_t t, uint32_t child) {
    nodes_[t].right = child;
    nodes_[t].rightSummary = summaryOf(child);
    if (child != kNone) nodes_[child].parent = t;
}

void IniKeyList::setName(uint32_t node) {
    Node& n = nodes_[node];
    n.nameHash = IniNameIndex::hashOf(n.key.name);
    n.namePrefix = prefixOf(n.key.name);
    n.numericName = n.key.numericName;
    n.nameValue = n.key.nameValue;
}

uint32_t IniKeyList::nodeAt(size_t index) const {
    uint32_t t = root_;
    for (;;) {
        const uint32_t leftSize = nodes_[t].leftSummary.size;
        if (index < leftSize) {
            t = nodes_[t].left;
        } else if (index == leftSize) {
            return t;
        } else {
            index -= leftSize + 1;
            t = nodes_[t].right;
        }
    }
}

size_t IniKeyList::positionOf(uint32_t node) const {
    size_t position = nodes_[node].leftSummary.size;
    for (uint32_t t = node, up = nodes_[t].parent; up != kNone; t = up, up = nodes_[t].parent)
        if (nodes_[up].right == t) position += nodes_[up].leftSummary.size + 1;
    return position;
}

bool IniKeyList::stops(uint32_t at, uint32_t node) const {
    const Node& there = nodes_[at];
    const Node& n = nodes_[node];
    // Names compare byte by byte as unsigned char, and a prefix sorts first.
    if (n.numericName) return !there.numericName || there.nameValue > n.nameValue;
    return greater(there.namePrefix, at, n.namePrefix, node);
}

bool IniKeyList::subtreeStops(const Summary& summary, uint32_t node) const {
    if (summary.size == 0) return false;
    const Node& n = nodes_[node];
    if (n.numericName) return summary.anyText || (summary.hasNumber && summary.maxNumber > n.nameValue);
    return greater(summary.maxPrefix, summary.maxNameNode, n.namePrefix, node);
}

void IniKeyList::split(uint32_t t, uint32_t node, uint32_t& before, uint32_t& from) {
    if (t == kNone) {
        before = from = kNone;
        return;
    }
    if (subtreeStops(nodes_[t].leftSummary, node)) {
        uint32_t rest = kNone;
        split(nodes_[t].left, node, before, rest);
        setLeft(t, rest);
        from = t;
    } else if (stops(t, node)) {
        before = nodes_[t].left;
        setLeft(t, kNone);
        from = t;
    } else {
        uint32_t rest = kNone;
        split(nodes_[t].right, node, rest, from);
        setRight(t, rest);
        before = t;
    }
}

uint32_t IniKeyList::insertNode(uint32_t t, uint32_t node, size_t& position) {
    if (t == kNone) return node;
    if (nodes_[node].priority > nodes_[t].priority) {
        uint32_t before = kNone;
        uint32_t from = kNone;
        split(t, node, before, from);
        setLeft(node, before);
        setRight(node, from);
        position += nodes_[node].leftSummary.size;
        return node;
    }
    // The first key that stops the new one lies in the left subtree, or is this one (then the new
    // key goes at the end of the left subtree, which nothing there stops), or lies to the right.
    // That subtree then holds what it held and the new key, which its summary takes in at once.
    if (subtreeStops(nodes_[t].leftSummary, node) || stops(t, node)) {
        const uint32_t left = insertNode(nodes_[t].left, node, position);
        nodes_[t].left = left;
        nodes_[left].parent = t;
        addToSummary(nodes_[t].leftSummary, node);
    } else {
        position += nodes_[t].leftSummary.size + 1;
        const uint32_t right = insertNode(nodes_[t].right, node, position);
        nodes_[t].right = right;
        nodes_[right].parent = t;
        addToSummary(nodes_[t].rightSummary, node);
    }
    return t;
}

size_t IniKeyList::insert(IniKey key, uint32_t priority) {
    uint32_t node;
    if (!freeNodes_.empty()) {
        node = freeNodes_.back();
        freeNodes_.pop_back();
        nodes_[node] = Node{};
    } else {
        node = static_cast<uint32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    nodes_[node].key = std::move(key);
    nodes_[node].priority = priority;
    setName(node);
    size_t position = 0;
    root_ = insertNode(root_, node, position);
    nodes_[root_].parent = kNone;
    if (!index_.empty()) {
        indexName(node);
    } else if (size() >= kIndexedFrom) {
        buildIndex();
    }
    return position;
}

void IniKeyList::insertAll(std::vector<IniKey>& keys, IniPriorities& priorities) {
    // A few keys are placed faster one by one than sorted.
    size_t sorted = 0;
    if (root_ == kNone && keys.size() >= kIndexedFrom) {
        sorted = sortablePrefix(keys);
        if (sorted > 0) buildSorted(keys, sorted, priorities);
    }
    if (sorted < keys.size()) {
        // Room for the rest at once: growing moves every node and rehashes every name again.
        nodes_.reserve(nodes_.size() + keys.size() - sorted);
        if (size() + keys.size() - sorted >= kIndexedFrom) index_.reserve(size() + keys.size() - sorted);
    }
    for (size_t k = sorted; k < keys.size(); ++k) insert(std::move(keys[k]), priorities());
    keys.clear();
}

void IniKeyList::buildSorted(std::vector<IniKey>& keys, size_t count, IniPriorities& priorities) {
    // The sort moves small records, not keys: numeric names first by value, then the others by
    // their first 8 bytes and, when those are equal, by the whole name.
    struct Order {
        uint64_t rank;
        uint32_t key;
        bool text;
    };
    std::vector<Order> order(count);
    for (size_t k = 0; k < count; ++k) {
        const IniKey& key = keys[k];
        order[k] = key.numericName
                       ? Order{static_cast<uint32_t>(key.nameValue) ^ 0x80000000u, static_cast<uint32_t>(k), false}
                       : Order{prefixOf(key.name), static_cast<uint32_t>(k), true};
    }
    const auto before = [&keys](const Order& a, const Order& b) {
        if (a.text != b.text) return b.text;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.text && keys[a.key].name < keys[b.key].name;
    };
    if (!std::is_sorted(order.begin(), order.end(), before)) std::stable_sort(order.begin(), order.end(), before);

    // Node n holds key number n, so that the tree's order is also its order in memory.
    nodes_.clear();
    freeNodes_.clear();
    index_.clear();
    nodes_.resize(count);
    for (size_t n = 0; n < count; ++n) {
        nodes_[n].key = std::move(keys[order[n].key]);
        nodes_[n].priority = priorities();
        setName(static_cast<uint32_t>(n));
    }

    // Built from left to right, keeping the right spine on a stack: a new node takes as its left
    // subtree the spine nodes of lower priority, which are complete once they leave the spine.
    std::vector<uint32_t> spine;
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t below = kNone;
        while (!spine.empty() && nodes_[spine.back()].priority < nodes_[n].priority) {
            setRight(spine.back(), below);
            below = spine.back();
            spine.pop_back();
        }
        setLeft(n, below);
        spine.push_back(n);
    }
    uint32_t below = kNone;
    while (!spine.empty()) {
        setRight(spine.back(), below);
        below = spine.back();
        spine.pop_back();
    }
    root_ = below;
    nodes_[root_].parent = kNone;
    if (count >= kIndexedFrom) buildIndex();
}

void IniKeyList::rename(size_t index, std::string name, bool numericName, int32_t nameValue) {
    const uint32_t node = nodeAt(index);
    const bool indexed = !index_.empty();
    IniNameIndex::Entry* shared = indexed ? unindexName(node) : nullptr;
    IniKey& key = nodes_[node].key;
    std::string oldName = std::exchange(key.name, std::move(name));
    key.numericName = numericName;
    key.nameValue = nameValue;
    setName(node);
    if (shared != nullptr) shared->first = firstNodeNamed(oldName);
    if (indexed) indexName(node);
    // The summaries that include the node, on the way up.
    for (uint32_t t = node, up = nodes_[t].parent; up != kNone; t = up, up = nodes_[t].parent) {
        if (nodes_[up].left == t) {
            nodes_[up].leftSummary = summaryOf(t);
        } else {
            nodes_[up].rightSummary = summaryOf(t);
        }
    }
}

uint32_t IniKeyList::merge(uint32_t a, uint32_t b) {
    if (a == kNone) return b;
    if (b == kNone) return a;
    if (nodes_[a].priority > nodes_[b].priority) {
        setRight(a, merge(nodes_[a].right, b));
        return a;
    }
    setLeft(b, merge(a, nodes_[b].left));
    return b;
}

uint32_t IniKeyList::eraseAt(uint32_t t, size_t index) {
    const uint32_t leftSize = nodes_[t].leftSummary.size;
    if (index == leftSize) {
        const uint32_t rest = merge(nodes_[t].left, nodes_[t].right);
        nodes_[t] = Node{};
        freeNodes_.push_back(t);
        return rest;
    }
    if (index < leftSize) {
        setLeft(t, eraseAt(nodes_[t].left, index));
    } else {
        setRight(t, eraseAt(nodes_[t].right, index - leftSize - 1));
    }
    return t;
}

void IniKeyList::erase(size_t index) {
    const uint32_t node = nodeAt(index);
    IniNameIndex::Entry* shared = index_.empty() ? nullptr : unindexName(node);
    const std::string name = shared != nullptr ? nodes_[node].key.name : std::string();
    root_ = eraseAt(root_, index);
    if (root_ != kNone) nodes_[root_].parent = kNone;
    if (shared != nullptr) shared->first = firstNodeNamed(name);
}

int64_t IniKeyList::findFirst(const std::string& name) const {
    if (index_.empty()) {
        int64_t found = -1;
        int64_t k = 0;
        forEach([&](const IniKey& key) {
            if (found < 0 && key.name == name) found = k;
            ++k;
        });
        return found;
    }
    const IniNameIndex::Entry* entry = index_.find(IniNameIndex::hashOf(name), sameNameAs(name));
    return entry == nullptr ? -1 : static_cast<int64_t>(positionOf(entry->first));
}

void IniKeyList::indexName(uint32_t node) {
    IniNameIndex::Entry& entry = index_.add(node, nodes_[node].nameHash, sameNameAs(nodes_[node].key.name));
    // A new key lands after the keys of its name that the rule meets on its way, but it can stop
    // ahead of them at a key placed later, so its place decides which one comes first.
    if (entry.first != node && positionOf(node) < positionOf(entry.first)) entry.first = node;
}

IniNameIndex::Entry* IniKeyList::unindexName(uint32_t node) {
    const auto same = sameNameAs(nodes_[node].key.name);
    IniNameIndex::Entry* entry = index_.find(nodes_[node].nameHash, same);
    if (entry == nullptr) return nullptr;
    if (entry->count == 1) {
        index_.remove(nodes_[node].nameHash, same);
        return nullptr;
    }
    --entry->count;
    return entry->first == node ? entry : nullptr;
}

uint32_t IniKeyList::firstNodeNamed(const std::string& name) const {
    // Only after an edit took the first of several keys of one name; the edit saves the whole
    // document anyway, which costs as much as this walk.
    uint32_t found = kNone;
    visitNodes(root_, [&](uint32_t t) {
        if (nodes_[t].key.name != name) return true;
        found = t;
        return false;
    });
    return found;
}

void IniKeyList::buildIndex() {
    index_.reserve(size());
    // In order, so that the first key of every name is the one counted first.
    visitNodes(root_, [&](uint32_t t) {
        index_.add(t, nodes_[t].nameHash, sameNameAs(nodes_[t].key.name));
        return true;
    });
}

}  // namespace gf
