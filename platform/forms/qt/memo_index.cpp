/*
 * Keeps the blocks' sizes in an implicit treap held in one vector, where children are indices, -1
 * means none, and freed slots are reused through a free list. Appended blocks wait in a pending
 * list with running sums until a question calls Settle, which builds them into a tree and merges
 * it at the right end. Replace splits the tree at two block positions, frees the middle and merges
 * a fresh build between the halves. Questions descend from the root, steering by the sums of left
 * subtrees, and measuring visits only subtrees whose stale count is above zero.
 */
#include "forms/qt/memo_index.h"

#include <algorithm>

// An implicit treap: blocks in order by position in the tree, each node with the sums of its
// subtree, balanced in expectation by random priorities.

namespace forms::qt {

// Starting from a nonzero seed, xorshift32 never reaches zero, so the sequence cannot stall.
std::uint32_t BlockIndex::NextPriority() {
    // xorshift32: enough randomness for balance, and runs repeat exactly.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return seed_;
}

// Reads the children's stored sums, so children must be updated before their parent. Every block
// adds kBreakBytes to spans, the last one too, which Bytes() takes off again: blocks of 3 and 0
// bytes give spans 3+2+0+2 = 7 and Bytes() 5.
void BlockIndex::Update(int node) {
    Node& n = nodes_[node];
    const Totals left = Sums(n.left);
    const Totals right = Sums(n.right);
    n.sums.blocks = left.blocks + 1 + right.blocks;
    n.sums.spans = left.spans + n.block.bytes + kBreakBytes + right.spans;
    n.sums.lines = left.lines + n.block.lines + right.lines;
    n.sums.stale = left.stale + (n.block.stale ? 1 : 0) + right.stale;
}

int BlockIndex::NewNode(const Block& block) {
    int node = 0;
    if (free_.empty()) {
        node = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
    } else {
        node = free_.back();
        free_.pop_back();
    }
    // Every field is reset because a reused slot still holds its old children and block; Update
    // then gives the sums of this one block.
    nodes_[node] = Node{-1, -1, NextPriority(), block, {}};
    Update(node);
    return node;
}

// Walks the subtree with an explicit stack rather than recursion; -1 children are pushed and
// skipped, and only the indices are kept for reuse.
void BlockIndex::Free(int node) {
    std::vector<int> pending{node};
    while (!pending.empty()) {
        const int n = pending.back();
        pending.pop_back();
        if (n < 0) continue;
        pending.push_back(nodes_[n].left);
        pending.push_back(nodes_[n].right);
        free_.push_back(n);
    }
}

// A tree of the blocks in order, in linear time: each node on the right spine that has a
// lower priority than the new one becomes its left subtree.
int BlockIndex::Build(const std::vector<Block>& blocks) {
    // The right spine of the tree so far, with the root at the front and the newest node at the
    // back, priorities falling toward the back.
    std::vector<int> spine;
    for (const Block& block : blocks) {
        const int node = NewNode(block);
        int last = -1;
        // A popped node gets no more children, so its sums are final and are updated now. With
        // priorities 5, 9, 3: B(9) pops A(5) and takes it as left child; C(3) pops nothing and
        // becomes B's right child; B is the root.
        while (!spine.empty() && nodes_[spine.back()].priority < nodes_[node].priority) {
            last = spine.back();
            spine.pop_back();
            Update(last);
        }
        nodes_[node].left = last;
        if (!spine.empty()) nodes_[spine.back()].right = node;
        spine.push_back(node);
    }
    // Nodes still on the spine are updated from the bottom up, so each one sees its right child's
    // final sums.
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) Update(*it);
    return spine.empty() ? -1 : spine.front();
}

// Puts the subtree's first `count` blocks in left and the rest in right; a count of zero or less
// leaves left empty, and one past the subtree's size leaves right empty.
void BlockIndex::Split(int node, int count, int& left, int& right) {
    if (node < 0) {
        left = right = -1;
        return;
    }
    Node& n = nodes_[node];
    const int leftBlocks = Sums(n.left).blocks;
    // The split point lies within or at the end of the left subtree, so this node and its right
    // subtree belong to the right part.
    if (count <= leftBlocks) {
        Split(n.left, count, left, nodes_[node].left);
        right = node;
    } else {
        // This node and its left subtree stay left; the split goes on in the right subtree with
        // the count less the blocks passed.
        Split(n.right, count - leftBlocks - 1, nodes_[node].right, right);
        left = node;
    }
    Update(node);
}

// Every block of left must come before every block of right. The root with the higher priority
// becomes the result's root, keeping heap order; on equal priority right's root wins.
int BlockIndex::Merge(int left, int right) {
    if (left < 0) return right;
    if (right < 0) return left;
    if (nodes_[left].priority > nodes_[right].priority) {
        nodes_[left].right = Merge(nodes_[left].right, right);
        Update(left);
        return left;
    }
    nodes_[right].left = Merge(left, nodes_[right].left);
    Update(right);
    return right;
}

// sign is +1 to count a block in and -1 to take it out, with the same share per block that Update
// counts.
void BlockIndex::Add(Totals& sums, const Block& block, int sign) {
    sums.blocks += sign;
    sums.spans += sign * (block.bytes + kBreakBytes);
    sums.lines += sign * block.lines;
    sums.stale += sign * (block.stale ? 1 : 0);
}

// Only the pending list and its sums change, so Count, Bytes, Lines and HasStale stay right
// without a build.
void BlockIndex::Append(const std::vector<Block>& blocks) {
    for (const Block& block : blocks) {
        pending_.push_back(block);
        Add(pendingSums_, block, 1);
    }
}

void BlockIndex::ReplaceLast(const Block& block) {
    // With nothing pending, the last block is in the tree and is swapped out through Replace.
    if (pending_.empty()) {
        Replace(Count() - 1, 1, {block});
        return;
    }
    // The old last block's share comes off pendingSums_ before the new block's goes on.
    Add(pendingSums_, pending_.back(), -1);
    pending_.back() = block;
    Add(pendingSums_, block, 1);
}

void BlockIndex::Settle() const {
    if (pending_.empty()) return;
    // The index is never a const object: its questions settle it as they need.
    auto& self = const_cast<BlockIndex&>(*this);
    // Pending blocks all follow the tree's, so merging their build on the right keeps the order.
    self.root_ = self.Merge(self.root_, self.Build(pending_));
    self.pending_.clear();
    self.pendingSums_ = {};
}

void BlockIndex::Replace(int first, int count, const std::vector<Block>& blocks) {
    // Settles first so that `first` counts pending blocks too. With blocks 0 to 4, Replace(1, 2,
    // {X}) splits into [0] and [1..4], then [1, 2] and [3, 4], frees [1, 2] and merges to 0, X, 3,
    // 4.
    Settle();
    int before = -1, rest = -1, removed = -1, after = -1;
    Split(root_, first, before, rest);
    Split(rest, count, removed, after);
    Free(removed);
    root_ = Merge(Merge(before, Build(blocks)), after);
}

int BlockIndex::Find(int block, Totals& before) const {
    // A negative block leads left down to -1 with before empty; a block at or past Count returns
    // -1 with before holding the sums of every block. The stale count is not gathered.
    before = {};
    int node = root_;
    while (node >= 0) {
        const Node& n = nodes_[node];
        const Totals left = Sums(n.left);
        if (block < left.blocks) {
            node = n.left;
            continue;
        }
        before.blocks += left.blocks;
        before.spans += left.spans;
        before.lines += left.lines;
        // Exactly left.blocks blocks precede this node here, so it is the block asked for.
        if (block == left.blocks) return node;
        before.blocks += 1;
        before.spans += n.block.bytes + kBreakBytes;
        before.lines += n.block.lines;
        block -= left.blocks + 1;
        node = n.right;
    }
    return -1;
}

int BlockIndex::ByteOfBlock(int block) const {
    Settle();
    Totals before;
    Find(block, before);
    // For block == Count this gives Bytes() plus kBreakBytes.
    return before.spans;
}

int BlockIndex::LineOfBlock(int block) const {
    Settle();
    Totals before;
    Find(block, before);
    return before.lines;
}

int BlockIndex::LinesOf(int block) const {
    Settle();
    Totals before;
    const int node = Find(block, before);
    // A block out of range has 0 lines.
    return node < 0 ? 0 : nodes_[node].block.lines;
}

int BlockIndex::BlockOfByte(int byte) const {
    Settle();
    // Each block owns its bytes and the break after them: for blocks "ab" and "c", bytes 0 to 3
    // give block 0 and byte 4 block 1. Past the end it gives Count() - 1, which is -1 with no
    // blocks.
    byte = std::max(byte, 0);
    int block = 0;
    int node = root_;
    while (node >= 0) {
        const Node& n = nodes_[node];
        const Totals left = Sums(n.left);
        if (byte < left.spans) {
            node = n.left;
            continue;
        }
        byte -= left.spans;
        block += left.blocks;
        if (byte < n.block.bytes + kBreakBytes) return block;
        byte -= n.block.bytes + kBreakBytes;
        block += 1;
        node = n.right;
    }
    return Count() - 1;
}

int BlockIndex::BlockOfLine(int line) const {
    if (line < 0) return -1;
    Settle();
    int block = 0;
    int node = root_;
    while (node >= 0) {
        const Node& n = nodes_[node];
        const Totals left = Sums(n.left);
        if (line < left.lines) {
            node = n.left;
            continue;
        }
        line -= left.lines;
        block += left.blocks;
        // A block with zero lines is never returned; the search moves past it.
        if (line < n.block.lines) return block;
        line -= n.block.lines;
        block += 1;
        node = n.right;
    }
    return -1;
}

void BlockIndex::MeasureStale(const std::function<int(int)>& measure) {
    // Settles only when a pending block is stale; pending blocks that are not stay pending.
    if (pendingSums_.stale > 0) Settle();
    MeasureStale(root_, 0, Count(), measure);
}

void BlockIndex::MeasureStaleBefore(int end, const std::function<int(int)>& measure) {
    if (pendingSums_.stale > 0) Settle();
    MeasureStale(root_, 0, end, measure);
}

bool BlockIndex::Stale(int block) const {
    Settle();
    Totals before;
    const int node = Find(block, before);
    return node >= 0 && nodes_[node].block.stale;
}

// The subtree's blocks are numbered from `first`; only those before `end` are measured.
void BlockIndex::MeasureStale(int node, int first, int end,
                              const std::function<int(int)>& measure) {
    // Skips subtrees with no stale block and subtrees whose blocks all lie at or past end.
    if (node < 0 || first >= end || nodes_[node].sums.stale == 0) return;
    const int left = nodes_[node].left;
    // The number of this node's block: first plus the blocks of its left subtree.
    const int block = first + Sums(left).blocks;
    MeasureStale(left, first, end, measure);
    if (block < end && nodes_[node].block.stale)
        nodes_[node].block = Block{nodes_[node].block.bytes, measure(block), false};
    MeasureStale(nodes_[node].right, block + 1, end, measure);
    // Updated after both children because lines and stale counts below have changed.
    Update(node);
}

void BlockIndex::MarkAllStale() {
    // Settles so that pending blocks are marked too.
    Settle();
    MarkStale(root_);
}

void BlockIndex::MarkStale(int node) {
    if (node < 0) return;
    nodes_[node].block.stale = true;
    MarkStale(nodes_[node].left);
    MarkStale(nodes_[node].right);
    Update(node);
}

}  // namespace forms::qt
