#pragma once
// The paragraphs (blocks) of a memo's text in order, each with its length in bytes and its
// displayed lines, and the sums over any leading run of them: the memo's byte and line
// questions find their block through it in time logarithmic in the number of blocks. Edits
// replace the blocks they touched; a block whose lines are not known yet is stale until
// measured, and counts meanwhile with the estimate it was given.

#include <cstdint>
#include <functional>
#include <vector>

namespace forms::qt {

class BlockIndex {
  public:
    // A hard line break between two blocks counts as its two bytes CR LF.
    static constexpr int kBreakBytes = 2;

    struct Block {
        int bytes = 0;  // of the block's text, without its break
        int lines = 1;
        bool stale = true;  // lines not measured yet
    };

    BlockIndex() = default;
    BlockIndex(const BlockIndex&) = delete;
    BlockIndex& operator=(const BlockIndex&) = delete;

    int Count() const { return Sums(root_).blocks + pendingSums_.blocks; }
    // The text's bytes, breaks included.
    int Bytes() const {
        return Count() == 0 ? 0 : Sums(root_).spans + pendingSums_.spans - kBreakBytes;
    }
    int Lines() const { return Sums(root_).lines + pendingSums_.lines; }

    // Replaces the `count` blocks from `first` on with `blocks`.
    void Replace(int first, int count, const std::vector<Block>& blocks);
    // Adds blocks after the last / replaces the last. Blocks added go into the tree in one
    // build when a question needs them there, so that adding lines one at a time costs what
    // adding them together does; the counts above include them meanwhile.
    void Append(const std::vector<Block>& blocks);
    void ReplaceLast(const Block& block);

    // The byte and the line where a block begins.
    int ByteOfBlock(int block) const;
    int LineOfBlock(int block) const;
    // The block whose text or following break holds a byte; the last block past the end.
    int BlockOfByte(int byte) const;
    // The block that shows a line; -1 past the last line.
    int BlockOfLine(int line) const;
    int LinesOf(int block) const;

    // Whether any block's lines are to be measured, and measuring them: measure(block) gives
    // the lines of one.
    bool HasStale() const { return Sums(root_).stale + pendingSums_.stale > 0; }
    void MeasureStale(const std::function<int(int block)>& measure);
    // The same for the blocks before `end` only.
    void MeasureStaleBefore(int end, const std::function<int(int block)>& measure);
    bool Stale(int block) const;
    // Every block's lines are to be measured again (the layout changed).
    void MarkAllStale();

  private:
    struct Totals {
        int blocks = 0;
        int spans = 0;  // bytes and a break per block
        int lines = 0;
        int stale = 0;
    };
    struct Node {
        int left = -1;
        int right = -1;
        std::uint32_t priority = 0;
        Block block;
        Totals sums;
    };

    Totals Sums(int node) const { return node < 0 ? Totals{} : nodes_[node].sums; }
    void Update(int node);
    int NewNode(const Block& block);
    void Free(int node);
    int Build(const std::vector<Block>& blocks);
    void Split(int node, int count, int& left, int& right);
    int Merge(int left, int right);
    // The node of a block, and the sums of the blocks before it.
    int Find(int block, Totals& before) const;
    void MeasureStale(int node, int first, int end, const std::function<int(int)>& measure);
    void MarkStale(int node);
    std::uint32_t NextPriority();
    static void Add(Totals& sums, const Block& block, int sign);
    // Puts the blocks added aside into the tree.
    void Settle() const;

    std::vector<Node> nodes_;
    std::vector<int> free_;
    int root_ = -1;
    std::uint32_t seed_ = 2463534242u;
    std::vector<Block> pending_;  // added after the tree's blocks
    Totals pendingSums_;
};

}  // namespace forms::qt
