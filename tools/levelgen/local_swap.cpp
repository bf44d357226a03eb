// Depth-first search for another way two pairs can share out the cells they cover.
#include "tools/levelgen/local_swap.h"

namespace levelgen {
namespace {

using levelkit::Cell;

constexpr int kDx[4] = {-1, 1, 0, 0};
constexpr int kDy[4] = {0, 0, -1, 1};

class SwapFinder {
public:
    SwapFinder(int w, int h, const std::vector<uint8_t>& axes, int budget)
        : w_(w), h_(h), axes_(axes), budget_(budget), region_(w * h, 0), used_(w * h, 0) {}

    SwapSearch Run(const std::vector<Cell>& p, const std::vector<Cell>& q, std::vector<Cell>* p2,
                   std::vector<Cell>* q2);

private:
    int Index(const Cell& c) const { return c.x + c.y * w_; }
    // The neighbour of cell i in direction d when a path may step there, else -1.
    int Step(int i, int d) const {
        const int x = i % w_ + kDx[d];
        const int y = i / w_ + kDy[d];
        if (x < 0 || y < 0 || x >= w_ || y >= h_) {
            return -1;
        }
        const int n = x + y * w_;
        const uint8_t axis = d < 2 ? kMoveX : kMoveY;
        if (!region_[n] || (axes_[i] & axis) == 0 || (axes_[n] & axis) == 0) {
            return -1;
        }
        return n;
    }
    bool Spend() { return --budget_ >= 0; }
    // True when a free cell next to from, a path's cell before its new head, can no longer be
    // covered.
    bool Stranded(int from) const;
    // Extends the first path from its head; true when a whole other solution is found.
    bool GrowFirst(int head);
    // Covers every cell not on the first path with one path from the second pair's dot.
    bool GrowSecond(int head, int left);

    int w_;
    int h_;
    const std::vector<uint8_t>& axes_;
    int budget_;
    std::vector<char> region_;  // cells of the two pairs
    std::vector<char> used_;    // 1 on the first path, 2 on the second
    int cells_ = 0;
    int firstEnd_ = 0;
    int secondStart_ = 0;
    int secondEnd_ = 0;
    std::vector<int> first_;
    std::vector<int> second_;
    std::vector<int> original_;  // the first pair's stored path, as cell indices
};

bool SwapFinder::GrowSecond(int head, int left) {
    if (!Spend()) {
        return false;
    }
    if (head == secondEnd_) {
        return left == 0;
    }
    for (int d = 0; d < 4; ++d) {
        const int n = Step(head, d);
        if (n < 0 || used_[n] || (n == secondEnd_ && left != 1)) {
            continue;
        }
        used_[n] = 2;
        second_.push_back(n);
        if (!Stranded(head) && GrowSecond(n, left - 1)) {
            return true;
        }
        second_.pop_back();
        used_[n] = 0;
    }
    return false;
}

bool SwapFinder::Stranded(int from) const {
    for (int d = 0; d < 4; ++d) {
        const int c = Step(from, d);
        if (c < 0 || used_[c]) {
            continue;
        }
        // c lost a way out when a path passed on from its neighbour: it still needs two, or
        // one at a dot. (The new head is never next to c: the grid has no triangles.)
        int open = 0;
        for (int e = 0; e < 4; ++e) {
            const int n = Step(c, e);
            open += n >= 0 && !used_[n] ? 1 : 0;
        }
        const bool end = c == secondStart_ || c == secondEnd_ || c == firstEnd_;
        if (open < (end ? 1 : 2)) {
            return true;
        }
    }
    return false;
}

bool SwapFinder::GrowFirst(int head) {
    if (!Spend()) {
        return false;
    }
    if (head == firstEnd_) {
        if (first_ == original_) {
            return false;  // the stored split of the cells: the second path is then forced
        }
        used_[secondStart_] = 2;
        second_.assign(1, secondStart_);
        const int left = cells_ - static_cast<int>(first_.size()) - 1;
        if (GrowSecond(secondStart_, left)) {
            return true;
        }
        used_[secondStart_] = 0;
        return false;
    }
    for (int d = 0; d < 4; ++d) {
        const int n = Step(head, d);
        if (n < 0 || used_[n] || n == secondStart_ || n == secondEnd_) {
            continue;
        }
        used_[n] = 1;
        first_.push_back(n);
        if (!Stranded(head) && GrowFirst(n)) {
            return true;
        }
        first_.pop_back();
        used_[n] = 0;
        if (budget_ < 0) {
            return false;
        }
    }
    return false;
}

SwapSearch SwapFinder::Run(const std::vector<Cell>& p, const std::vector<Cell>& q,
                           std::vector<Cell>* p2, std::vector<Cell>* q2) {
    if (p.size() < 2 || q.size() < 2) {
        return SwapSearch::None;
    }
    for (const auto* path : {&p, &q}) {
        for (const Cell& c : *path) {
            if (axes_[Index(c)] == 0) {
                return SwapSearch::OutOfBudget;  // a bridge: not ours to judge
            }
            region_[Index(c)] = 1;
        }
    }
    cells_ = static_cast<int>(p.size() + q.size());
    for (const Cell& c : p) {
        original_.push_back(Index(c));
    }
    firstEnd_ = Index(p.back());
    secondStart_ = Index(q.front());
    secondEnd_ = Index(q.back());
    const int start = Index(p.front());
    used_[start] = 1;
    first_.assign(1, start);
    if (GrowFirst(start)) {
        p2->clear();
        q2->clear();
        for (int i : first_) {
            p2->push_back({i % w_, i / w_});
        }
        for (int i : second_) {
            q2->push_back({i % w_, i / w_});
        }
        return SwapSearch::Found;
    }
    return budget_ < 0 ? SwapSearch::OutOfBudget : SwapSearch::None;
}

}  // namespace

SwapSearch FindLocalSwap(int width, int height, const std::vector<uint8_t>& axes,
                         const std::vector<Cell>& p, const std::vector<Cell>& q, int budget,
                         std::vector<Cell>* p2, std::vector<Cell>* q2) {
    SwapFinder finder(width, height, axes, budget);
    return finder.Run(p, q, p2, q2);
}

}  // namespace levelgen
