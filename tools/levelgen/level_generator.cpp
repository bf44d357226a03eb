// Level generation: random path cover, features, then repairs until the SAT proof says unique.
#include "tools/levelgen/level_generator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tools/levelgen/levelkit/level_check.h"
#include "tools/levelgen/levelkit/level_prover.h"
#include "tools/levelgen/local_swap.h"

namespace levelgen {
namespace {

using levelkit::Cell;
using levelkit::Level;
using levelkit::ObjectKind;
using levelkit::ProofStatus;

constexpr int kAttempts = 400;      // fresh covers tried per level
constexpr int kRepairRounds = 400;  // solver rounds per cover
constexpr int kMinLen = levelkit::kMinPathCells;

enum CellType : uint8_t { kFree, kWall, kBridge, kTubeH, kTubeV };

constexpr int kDx[4] = {-1, 1, 0, 0};
constexpr int kDy[4] = {0, 0, -1, 1};

// SplitMix64: small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    bool Chance(double p) {
        return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0) < p;
    }

private:
    uint64_t state_;
};

struct Work {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> type;
    std::vector<std::vector<Cell>> paths;
    int tubes = 0;
    int walls = 0;

    int Index(const Cell& c) const { return c.x + c.y * w; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

    // The non-bridge owner of every cell (-1 for walls and bridges).
    std::vector<int> Owners() const {
        std::vector<int> owner(w * h, -1);
        for (int p = 0; p < static_cast<int>(paths.size()); ++p) {
            for (const Cell& c : paths[p]) {
                if (type[Index(c)] != kBridge) {
                    owner[Index(c)] = p;
                }
            }
        }
        return owner;
    }

    Level ToLevel() const {
        Level level;
        level.width = w;
        level.height = h;
        level.pairs = paths;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t t = type[x + y * w];
                if (t == kFree) {
                    continue;
                }
                const ObjectKind kind = t == kWall     ? ObjectKind::Wall
                                        : t == kBridge ? ObjectKind::Bridge
                                        : t == kTubeH  ? ObjectKind::TubeH
                                                       : ObjectKind::TubeV;
                level.objects.push_back({kind, x, y});
            }
        }
        return level;
    }
};

// A Hamiltonian path of the whole board: a serpentine shaken by many backbite moves.
std::vector<Cell> RandomHamiltonianPath(int w, int h, Rng& rng) {
    std::vector<Cell> path;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < w; ++i) {
            path.push_back({(y % 2 == 0) ? i : w - 1 - i, y});
        }
    }
    std::vector<int> at(w * h);
    auto reindex = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            at[path[i].x + path[i].y * w] = static_cast<int>(i);
        }
    };
    reindex(0, path.size());
    const int moves = 30 * w * h;
    for (int m = 0; m < moves; ++m) {
        if (rng.Chance(0.5)) {
            std::reverse(path.begin(), path.end());
            reindex(0, path.size());
        }
        const Cell head = path.back();
        const int d = rng.Below(4);
        const int nx = head.x + kDx[d];
        const int ny = head.y + kDy[d];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
            continue;
        }
        const int i = at[nx + ny * w];
        if (i == static_cast<int>(path.size()) - 2) {
            continue;
        }
        std::reverse(path.begin() + i + 1, path.end());
        reindex(i + 1, path.size());
    }
    return path;
}

// A path touches itself when two cells that do not follow each other are neighbours: such a
// fold leaves room to route it another way, so generated paths never do it.
bool TouchesItself(const Work& work, const std::vector<Cell>& path) {
    std::vector<int> at(work.w * work.h, -1);
    for (size_t k = 0; k < path.size(); ++k) {
        at[work.Index(path[k])] = static_cast<int>(k);
    }
    for (size_t k = 0; k < path.size(); ++k) {
        for (int d = 0; d < 4; ++d) {
            const int nx = path[k].x + kDx[d];
            const int ny = path[k].y + kDy[d];
            if (!work.Inside(nx, ny)) {
                continue;
            }
            const int m = at[nx + ny * work.w];
            if (m >= 0 && (m > static_cast<int>(k) + 1 || m + 1 < static_cast<int>(k))) {
                return true;
            }
        }
    }
    return false;
}

std::vector<Cell> Joined(const Work& work, const struct EndJoin& j);

struct EndJoin {
    int p, q;
    bool pAtBack, qAtBack;
};

std::vector<EndJoin> JoinCandidates(const Work& work) {
    std::vector<EndJoin> out;
    const auto owner = work.Owners();
    const int n = static_cast<int>(work.paths.size());
    for (int p = 0; p < n; ++p) {
        for (int end = 0; end < 2; ++end) {
            const Cell c = end ? work.paths[p].back() : work.paths[p].front();
            for (int d = 0; d < 4; ++d) {
                const int nx = c.x + kDx[d];
                const int ny = c.y + kDy[d];
                if (!work.Inside(nx, ny)) {
                    continue;
                }
                const int q = owner[nx + ny * work.w];
                if (q <= p) {
                    continue;  // each join once; never a path with itself
                }
                const auto& qp = work.paths[q];
                EndJoin j{p, q, end == 1, false};
                if (qp.front() == Cell{nx, ny}) {
                    j.qAtBack = false;
                } else if (qp.back() == Cell{nx, ny}) {
                    j.qAtBack = true;
                } else {
                    continue;
                }
                if (!TouchesItself(work, Joined(work, j))) {
                    out.push_back(j);
                }
            }
        }
    }
    return out;
}

std::vector<Cell> Joined(const Work& work, const EndJoin& j) {
    std::vector<Cell> a = work.paths[j.p];
    std::vector<Cell> b = work.paths[j.q];
    if (!j.pAtBack) {
        std::reverse(a.begin(), a.end());
    }
    if (j.qAtBack) {
        std::reverse(b.begin(), b.end());
    }
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void ApplyJoin(Work* work, const EndJoin& j) {
    work->paths[j.p] = Joined(*work, j);
    work->paths.erase(work->paths.begin() + j.q);
}

void ApplyEndMove(Work* work, const struct EndMove& m);
bool EndMoveTouches(const Work& work, const struct EndMove& m);

// A random cover by paths that never touch themselves: the Hamiltonian path cut into short
// pieces, then a random walk of joins and end moves until few enough paths are left.
bool MakeCover(Work* work, int startPairs, Rng& rng);

// Turns a path's end cell into a wall; the next cell becomes the dot.
bool CutEndToWall(Work* work, int p, bool atBack) {
    auto& path = work->paths[p];
    if (static_cast<int>(path.size()) <= kMinLen) {
        return false;
    }
    const Cell end = atBack ? path.back() : path.front();
    const Cell next = atBack ? path[path.size() - 2] : path[1];
    if (work->type[work->Index(next)] != kFree) {
        return false;
    }
    work->type[work->Index(end)] = kWall;
    if (atBack) {
        path.pop_back();
    } else {
        path.erase(path.begin());
    }
    ++work->walls;
    return true;
}

void AddWalls(Work* work, int count, Rng& rng) {
    for (int tries = 0; tries < 50 * count && work->walls < count; ++tries) {
        const int p = rng.Below(static_cast<int>(work->paths.size()));
        if (work->paths.size() > 3 && static_cast<int>(work->paths[p].size()) == kMinLen &&
            rng.Chance(0.3) && work->walls + kMinLen <= count + 1) {
            // A whole short path becomes a block of walls.
            for (const Cell& c : work->paths[p]) {
                work->type[work->Index(c)] = kWall;
                ++work->walls;
            }
            work->paths.erase(work->paths.begin() + p);
            continue;
        }
        CutEndToWall(work, p, rng.Chance(0.5));
    }
}

// How a path passes a cell: 1 straight along x, 2 along y, 0 otherwise.
int StraightAt(const std::vector<Cell>& path, size_t k) {
    if (k == 0 || k + 1 >= path.size()) {
        return 0;
    }
    const Cell& u = path[k - 1];
    const Cell& c = path[k];
    const Cell& v = path[k + 1];
    if (u.y == c.y && v.y == c.y) {
        return 1;
    }
    if (u.x == c.x && v.x == c.x) {
        return 2;
    }
    return 0;
}

bool NeighboursFree(const Work& work, const Cell& c) {
    for (int d = 0; d < 4; ++d) {
        const int nx = c.x + kDx[d];
        const int ny = c.y + kDy[d];
        if (!work.Inside(nx, ny) || work.type[nx + ny * work.w] != kFree) {
            return false;
        }
    }
    return true;
}

// Reroutes two paths that end (or are cut) next to a straight run of a third path so that
// they join straight across it: that cell becomes a bridge.
bool AddBridge(Work* work, Rng& rng) {
    const auto owner = work->Owners();
    const int n = work->w * work->h;
    for (int tries = 0; tries < 4 * n; ++tries) {
        const int p = rng.Below(static_cast<int>(work->paths.size()));
        const auto& path = work->paths[p];
        if (path.size() < 3) {
            continue;
        }
        const size_t k = 1 + static_cast<size_t>(rng.Below(static_cast<int>(path.size()) - 2));
        const int axis = StraightAt(path, k);
        const Cell c = path[k];
        if (axis == 0 || work->type[work->Index(c)] != kFree || !NeighboursFree(*work, c)) {
            continue;
        }
        // The two cells across the run.
        const Cell u = axis == 1 ? Cell{c.x, c.y - 1} : Cell{c.x - 1, c.y};
        const Cell d = axis == 1 ? Cell{c.x, c.y + 1} : Cell{c.x + 1, c.y};
        const int q1 = owner[work->Index(u)];
        const int q2 = owner[work->Index(d)];
        if (q1 < 0 || q2 < 0 || q1 == p || q2 == p || q1 == q2) {
            continue;
        }
        // Split a path at a cell: the part kept ends at that cell, the rest stays a path
        // (when long enough) or the cut fails.
        auto split = [&](int q, const Cell& at, std::vector<Cell>* kept, std::vector<Cell>* rest) {
            const auto& qp = work->paths[q];
            size_t i = 0;
            while (qp[i] != at) {
                ++i;
            }
            std::vector<Cell> head(qp.begin(), qp.begin() + i + 1);  // ends at `at`
            std::vector<Cell> tail(qp.begin() + i, qp.end());        // starts at `at`
            std::vector<Cell> headRest(qp.begin(), qp.begin() + i);
            std::vector<Cell> tailRest(qp.begin() + i + 1, qp.end());
            const bool headOk = tailRest.empty() || tailRest.size() >= static_cast<size_t>(kMinLen);
            const bool tailOk = headRest.empty() || headRest.size() >= static_cast<size_t>(kMinLen);
            auto freeEnd = [&](const std::vector<Cell>& r) {
                return r.empty() || (work->type[work->Index(r.front())] == kFree &&
                                     work->type[work->Index(r.back())] == kFree);
            };
            std::vector<int> options;
            if (headOk && freeEnd(tailRest)) {
                options.push_back(0);
            }
            if (tailOk && freeEnd(headRest)) {
                options.push_back(1);
            }
            if (options.empty()) {
                return false;
            }
            if (options[rng.Below(static_cast<int>(options.size()))] == 0) {
                *kept = head;
                *rest = tailRest;
            } else {
                std::reverse(tail.begin(), tail.end());
                *kept = tail;
                *rest = headRest;
            }
            return true;
        };
        std::vector<Cell> kept1, rest1, kept2, rest2;
        if (!split(q1, u, &kept1, &rest1) || !split(q2, d, &kept2, &rest2)) {
            continue;
        }
        std::vector<Cell> joined = kept1;
        joined.push_back(c);
        joined.insert(joined.end(), kept2.rbegin(), kept2.rend());
        if (TouchesItself(*work, joined)) {
            continue;
        }
        std::vector<std::vector<Cell>> next;
        for (int i = 0; i < static_cast<int>(work->paths.size()); ++i) {
            if (i != q1 && i != q2) {
                next.push_back(work->paths[i]);
            }
        }
        next.push_back(joined);
        for (auto* r : {&rest1, &rest2}) {
            if (!r->empty()) {
                next.push_back(*r);
            }
        }
        work->paths = next;
        work->type[work->Index(c)] = kBridge;
        return true;
    }
    return false;
}

// Per cell and direction, the pair whose path links the cell that way (-1 for none).
std::vector<std::array<int, 4>> Links(const Work& work,
                                      const std::vector<std::vector<Cell>>& paths) {
    std::vector<std::array<int, 4>> links(work.w * work.h, {-1, -1, -1, -1});
    for (int p = 0; p < static_cast<int>(paths.size()); ++p) {
        const auto& path = paths[p];
        for (size_t k = 1; k < path.size(); ++k) {
            const Cell& a = path[k - 1];
            const Cell& b = path[k];
            for (int d = 0; d < 4; ++d) {
                if (a.x + kDx[d] == b.x && a.y + kDy[d] == b.y) {
                    links[work.Index(a)][d] = p;
                    links[work.Index(b)][d ^ 1] = p;
                }
            }
        }
    }
    return links;
}

// A path end steps onto a neighbouring path's inner cell and takes over that path's part beyond
// it; the pair count stays the same.
struct EndMove {
    int p;
    bool pAtBack;
    int q;
    size_t j;       // index of the entered cell in q
    bool takeTail;  // p takes q[j..] (else q[..j], reversed)
};

std::vector<EndMove> EndMoves(const Work& work, const std::vector<char>& near) {
    std::vector<EndMove> out;
    const auto owner = work.Owners();
    std::vector<int> position(work.w * work.h, -1);
    for (const auto& path : work.paths) {
        for (size_t k = 0; k < path.size(); ++k) {
            position[work.Index(path[k])] = static_cast<int>(k);
        }
    }
    for (int p = 0; p < static_cast<int>(work.paths.size()); ++p) {
        for (int end = 0; end < 2; ++end) {
            const Cell e = end ? work.paths[p].back() : work.paths[p].front();
            for (int d = 0; d < 4; ++d) {
                const int nx = e.x + kDx[d];
                const int ny = e.y + kDy[d];
                if (!work.Inside(nx, ny)) {
                    continue;
                }
                const int ni = nx + ny * work.w;
                const int q = owner[ni];
                if (q < 0 || q == p || work.type[ni] != kFree ||
                    (!near[ni] && !near[work.Index(e)])) {
                    continue;
                }
                const auto& qp = work.paths[q];
                const size_t j = static_cast<size_t>(position[ni]);
                if (j == 0 || j + 1 == qp.size()) {
                    continue;  // an end: that is a join
                }
                if (j >= static_cast<size_t>(kMinLen) &&
                    work.type[work.Index(qp[j - 1])] == kFree) {
                    out.push_back({p, end == 1, q, j, true});
                }
                if (qp.size() - j - 1 >= static_cast<size_t>(kMinLen) &&
                    work.type[work.Index(qp[j + 1])] == kFree) {
                    out.push_back({p, end == 1, q, j, false});
                }
            }
        }
    }
    return out;
}

void ApplyEndMove(Work* work, const EndMove& m);

bool EndMoveTouches(const Work& work, const EndMove& m) {
    Work trial = work;
    ApplyEndMove(&trial, m);
    return TouchesItself(trial, trial.paths[m.p]);
}

void ApplyEndMove(Work* work, const EndMove& m) {
    std::vector<Cell> a = work->paths[m.p];
    const std::vector<Cell>& b = work->paths[m.q];
    if (!m.pAtBack) {
        std::reverse(a.begin(), a.end());
    }
    std::vector<Cell> rest;
    if (m.takeTail) {
        a.insert(a.end(), b.begin() + m.j, b.end());
        rest.assign(b.begin(), b.begin() + m.j);
    } else {
        a.insert(a.end(), b.rend() - m.j - 1, b.rend());
        rest.assign(b.begin() + m.j + 1, b.end());
    }
    work->paths[m.p] = a;
    work->paths[m.q] = rest;
}

std::vector<char> DiffCells(const Work& work, const std::vector<std::vector<Cell>>& other);

bool MakeCover(Work* work, int startPairs, Rng& rng) {
    const auto ham = RandomHamiltonianPath(work->w, work->h, rng);
    work->paths.clear();
    size_t i = 0;
    while (i < ham.size()) {
        size_t len = static_cast<size_t>(kMinLen);
        const size_t remaining = ham.size() - i;
        if (remaining < len + static_cast<size_t>(kMinLen)) {
            len = remaining;
        }
        work->paths.emplace_back(ham.begin() + i, ham.begin() + i + len);
        i += len;
    }
    const int steps = 300 * work->w * work->h;
    std::vector<char> all(work->w * work->h, 1);
    for (int step = 0; step<steps&& static_cast<int>(work->paths.size())> startPairs; ++step) {
        const int p = rng.Below(static_cast<int>(work->paths.size()));
        const bool atBack = rng.Chance(0.5);
        const Cell e = atBack ? work->paths[p].back() : work->paths[p].front();
        const int d = rng.Below(4);
        const int nx = e.x + kDx[d];
        const int ny = e.y + kDy[d];
        if (!work->Inside(nx, ny)) {
            continue;
        }
        int q = -1;
        size_t j = 0;
        for (int k = 0; k < static_cast<int>(work->paths.size()) && q < 0; ++k) {
            const auto& path = work->paths[k];
            for (size_t m = 0; m < path.size(); ++m) {
                if (path[m] == Cell{nx, ny}) {
                    q = k;
                    j = m;
                    break;
                }
            }
        }
        if (q < 0 || q == p) {
            continue;
        }
        const auto& qp = work->paths[q];
        if (j == 0 || j + 1 == qp.size()) {
            const EndJoin join{p, q, atBack, j != 0};
            if (!TouchesItself(*work, Joined(*work, join))) {
                ApplyJoin(work, join);
            }
            continue;
        }
        const bool takeTail = rng.Chance(0.5);
        if (takeTail ? j < static_cast<size_t>(kMinLen)
                     : qp.size() - j - 1 < static_cast<size_t>(kMinLen)) {
            continue;
        }
        const EndMove move{p, atBack, q, j, takeTail};
        if (!EndMoveTouches(*work, move)) {
            ApplyEndMove(work, move);
        }
    }
    return true;
}

struct Split {
    int p;
    size_t after;  // the path is cut between cells `after` and `after + 1`
};

bool TrySplit(const Work& work, const Split& s) {
    const auto& path = work.paths[s.p];
    if (s.after + 1 < static_cast<size_t>(kMinLen) ||
        path.size() - (s.after + 1) < static_cast<size_t>(kMinLen)) {
        return false;
    }
    return work.type[work.Index(path[s.after])] == kFree &&
           work.type[work.Index(path[s.after + 1])] == kFree;
}

void ApplySplit(Work* work, const Split& s) {
    auto& path = work->paths[s.p];
    std::vector<Cell> tail(path.begin() + s.after + 1, path.end());
    path.resize(s.after + 1);
    work->paths.push_back(tail);
}

// Changes the level where the stored and the other solution differ. False when nothing fits.
std::vector<char> DiffCells(const Work& work, const std::vector<std::vector<Cell>>& other) {
    const auto mine = Links(work, work.paths);
    const auto theirs = Links(work, other);
    std::vector<char> near(work.w * work.h, 0);
    for (int i = 0; i < work.w * work.h; ++i) {
        near[i] = mine[i] != theirs[i] ? 1 : 0;
    }
    return near;
}

// Reshapes paths where the two solutions differ without adding a pair. False when nothing fits.
bool Mutate(Work* work, const std::vector<char>& near, Rng& rng) {
    auto moves = EndMoves(*work, near);
    while (!moves.empty()) {
        const int k = rng.Below(static_cast<int>(moves.size()));
        if (!EndMoveTouches(*work, moves[k])) {
            ApplyEndMove(work, moves[k]);
            return true;
        }
        moves.erase(moves.begin() + k);
    }
    return false;
}

// The cells where the two solutions differ, split into 4-connected regions: each region is
// usually a second solution on its own, so each gets its own repair.
std::vector<std::vector<int>> DiffRegions(const Work& work,
                                          const std::vector<std::vector<Cell>>& other) {
    const auto near = DiffCells(work, other);
    std::vector<char> seen(near.size(), 0);
    std::vector<std::vector<int>> regions;
    for (int start = 0; start < static_cast<int>(near.size()); ++start) {
        if (!near[start] || seen[start]) {
            continue;
        }
        std::vector<int> region{start};
        seen[start] = 1;
        for (size_t k = 0; k < region.size(); ++k) {
            const int c = region[k];
            for (int d = 0; d < 4; ++d) {
                const int nx = c % work.w + kDx[d];
                const int ny = c / work.w + kDy[d];
                const int n = nx + ny * work.w;
                if (work.Inside(nx, ny) && near[n] && !seen[n]) {
                    seen[n] = 1;
                    region.push_back(n);
                }
            }
        }
        regions.push_back(region);
    }
    return regions;
}

std::vector<char> MaskOf(const Work& work, const std::vector<int>& cells) {
    std::vector<char> mask(work.w * work.h, 0);
    for (int c : cells) {
        mask[c] = 1;
    }
    return mask;
}

bool Repair(Work* work, const LevelProfile& profile, const std::vector<std::array<int, 4>>& theirs,
            const std::vector<int>& diff, Rng& rng) {
    if (rng.Chance(profile.mutateChance) && Mutate(work, MaskOf(*work, diff), rng)) {
        return true;
    }
    const auto owner = work->Owners();
    std::vector<int> position(work->w * work->h, -1);
    for (const auto& path : work->paths) {
        for (size_t k = 0; k < path.size(); ++k) {
            position[work->Index(path[k])] = static_cast<int>(k);
        }
    }

    if (work->tubes < profile.tubeBudget && rng.Chance(0.35)) {
        std::vector<int> spots;
        for (int i : diff) {
            const int p = owner[i];
            if (p < 0 || work->type[i] != kFree) {
                continue;
            }
            const int axis = StraightAt(work->paths[p], static_cast<size_t>(position[i]));
            const bool alongX = theirs[i][0] >= 0 && theirs[i][1] >= 0;
            const bool alongY = theirs[i][2] >= 0 && theirs[i][3] >= 0;
            if ((axis == 1 && !alongX) || (axis == 2 && !alongY)) {
                spots.push_back(i);
            }
        }
        if (!spots.empty()) {
            const int i = spots[rng.Below(static_cast<int>(spots.size()))];
            const int axis = StraightAt(work->paths[owner[i]], static_cast<size_t>(position[i]));
            work->type[i] = axis == 1 ? kTubeH : kTubeV;
            ++work->tubes;
            return true;
        }
    }
    if (work->walls < profile.walls + profile.wallBudget && rng.Chance(0.3)) {
        std::vector<std::pair<int, bool>> ends;
        for (int i : diff) {
            const int p = owner[i];
            if (p < 0) {
                continue;
            }
            if (work->paths[p].front() == Cell{i % work->w, i / work->w}) {
                ends.push_back({p, false});
            } else if (work->paths[p].back() == Cell{i % work->w, i / work->w}) {
                ends.push_back({p, true});
            }
        }
        while (!ends.empty()) {
            const int k = rng.Below(static_cast<int>(ends.size()));
            if (CutEndToWall(work, ends[k].first, ends[k].second)) {
                return true;
            }
            ends.erase(ends.begin() + k);
        }
    }
    std::vector<Split> splits;
    for (int i : diff) {
        const int p = owner[i];
        if (p < 0) {
            continue;
        }
        const size_t k = static_cast<size_t>(position[i]);
        if (k > 0 && TrySplit(*work, {p, k - 1})) {
            splits.push_back({p, k - 1});
        }
        if (TrySplit(*work, {p, k})) {
            splits.push_back({p, k});
        }
    }
    if (splits.empty()) {
        return false;
    }
    ApplySplit(work, splits[rng.Below(static_cast<int>(splits.size()))]);
    return true;
}

// One repair per region of difference. False when no region could be changed.
bool RepairAll(Work* work, const LevelProfile& profile, const std::vector<std::vector<Cell>>& other,
               Rng& rng, bool mutateOnly) {
    const auto theirs = Links(*work, other);
    auto regions = DiffRegions(*work, other);
    for (size_t k = regions.size(); k > 1; --k) {
        std::swap(regions[k - 1], regions[static_cast<size_t>(rng.Below(static_cast<int>(k)))]);
    }
    bool changed = false;
    for (const auto& region : regions) {
        if (mutateOnly) {
            changed = Mutate(work, MaskOf(*work, region), rng) || changed;
        } else {
            changed = Repair(work, profile, theirs, region, rng) || changed;
        }
    }
    return changed;
}

// LEVELGEN_VERBOSE=1 traces every solver call on standard error, for tuning profiles.
bool Verbose() {
    static const bool verbose = std::getenv("LEVELGEN_VERBOSE") != nullptr;
    return verbose;
}

const char* TuningName(levelkit::ProverTuning tuning) {
    switch (tuning) {
        case levelkit::ProverTuning::Search:
            return "search";
        case levelkit::ProverTuning::Proof:
            return "proof";
        case levelkit::ProverTuning::Nearby:
            return "nearby";
    }
    return "?";
}

ProofStatus Prove(const Work& work, levelkit::ProverTuning tuning, int64_t budget,
                  LevelStats* stats, std::vector<std::vector<Cell>>* other) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto result = levelkit::ProveUnique(work.ToLevel(), budget, tuning);
    if (Verbose()) {
        std::fprintf(stderr, "  %s %zu pairs: %s %.2f s, %d calls\n", TuningName(tuning),
                     work.paths.size(), levelkit::ProofStatusName(result.status),
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                     result.solverCalls);
    }
    if (const char* dump = std::getenv("LEVELGEN_DUMP");
        dump != nullptr && result.status == ProofStatus::OutOfBudget) {
        static std::atomic<int> dumped{0};
        levelkit::WriteTextFile(std::string(dump) + "/" + std::to_string(dumped++) + ".txt",
                                levelkit::FormatLevel(work.ToLevel()));
    }
    stats->solverCalls += result.solverCalls;
    if (other != nullptr) {
        *other = result.other;
    }
    return result.status;
}

// The proof the checker will run, within the budget that keeps the checker fast.
bool FinalProof(const Work& work, const LevelProfile& profile, LevelStats* stats) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto result =
        levelkit::ProveUnique(work.ToLevel(), profile.proofBudget, levelkit::ProverTuning::Proof);
    if (Verbose()) {
        std::fprintf(stderr, "  final %zu pairs: %s %.2f s, %d calls\n", work.paths.size(),
                     levelkit::ProofStatusName(result.status),
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                     result.solverCalls);
    }
    stats->solverCalls += result.solverCalls;
    return result.status == ProofStatus::Unique;
}

// Splits one of the longest paths near its middle.
bool SplitLongest(Work* work, Rng& rng, std::pair<int, int>* junction = nullptr) {
    std::vector<int> order(work->paths.size());
    for (size_t k = 0; k < order.size(); ++k) {
        order[k] = static_cast<int>(k);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return work->paths[a].size() > work->paths[b].size(); });
    for (int p : order) {
        const size_t len = work->paths[p].size();
        if (len < static_cast<size_t>(2 * kMinLen)) {
            break;
        }
        for (int t = 0; t < 8; ++t) {
            const size_t after =
                len / 4 + static_cast<size_t>(rng.Below(static_cast<int>(len / 2)));
            if (TrySplit(*work, {p, after})) {
                if (junction != nullptr) {
                    const int a = work->Index(work->paths[p][after]);
                    const int b = work->Index(work->paths[p][after + 1]);
                    *junction = {std::min(a, b), std::max(a, b)};
                }
                ApplySplit(work, {p, after});
                return true;
            }
        }
    }
    return false;
}

// Pairs ordered by their first dot, each running from its earlier dot in reading order.
void Normalise(Work* work) {
    auto key = [&](const Cell& c) { return c.y * work->w + c.x; };
    for (auto& path : work->paths) {
        if (key(path.back()) < key(path.front())) {
            std::reverse(path.begin(), path.end());
        }
    }
    std::sort(work->paths.begin(), work->paths.end(),
              [&](const std::vector<Cell>& a, const std::vector<Cell>& b) {
                  return key(a.front()) < key(b.front());
              });
}

// Open neighbours of a cell: inside the board and not a wall.
int OpenNeighbours(const Work& work, const Cell& c) {
    int open = 0;
    for (int d = 0; d < 4; ++d) {
        const int nx = c.x + kDx[d];
        const int ny = c.y + kDy[d];
        open += work.Inside(nx, ny) && work.type[nx + ny * work.w] != kWall ? 1 : 0;
    }
    return open;
}

// Lower is tried first. Once two pairs are joined, every solution that runs the joined path
// through the old junction splits there into a solution of the level before, which was unique:
// so only solutions that avoid the junction can be new. A junction cell with two open
// neighbours (a corner) leaves none, one with three few. Joins that make a short path long
// come next, so the share of long paths grows.
double JoinRank(const Work& work, const EndJoin& j, Rng& rng) {
    const auto& p = work.paths[j.p];
    const auto& q = work.paths[j.q];
    const Cell ep = j.pAtBack ? p.back() : p.front();
    const Cell eq = j.qAtBack ? q.back() : q.front();
    const int forced = std::min(OpenNeighbours(work, ep), OpenNeighbours(work, eq));
    const int side = std::min(work.w, work.h);
    const size_t shorter = std::min(p.size(), q.size());
    const bool grows =
        shorter < static_cast<size_t>(side) && p.size() + q.size() >= static_cast<size_t>(side);
    double rank = 4.0 * forced;
    rank -= grows ? 2.0 : 0.0;
    rank += static_cast<double>(shorter) / side;
    return rank + 1.5 * static_cast<double>(rng.Next() >> 11) * (1.0 / 9007199254740992.0);
}

// What the local search may step along at every cell.
std::vector<uint8_t> Axes(const Work& work) {
    std::vector<uint8_t> axes(work.type.size(), 0);
    for (size_t i = 0; i < axes.size(); ++i) {
        switch (work.type[i]) {
            case kFree:
                axes[i] = kMoveX | kMoveY;
                break;
            case kTubeH:
                axes[i] = kMoveX;
                break;
            case kTubeV:
                axes[i] = kMoveY;
                break;
            default:
                break;
        }
    }
    return axes;
}

// The pairs whose cells touch pair p's (every touching pair when p < 0), each pair once.
std::vector<std::pair<int, int>> TouchingPairs(const Work& work, int p) {
    const auto owner = work.Owners();
    std::vector<std::pair<int, int>> out;
    const int n = static_cast<int>(work.paths.size());
    std::vector<char> seen(static_cast<size_t>(n) * n, 0);
    for (int i = 0; i < work.w * work.h; ++i) {
        const int a = owner[i];
        if (a < 0 || (p >= 0 && a != p)) {
            continue;
        }
        for (int d = 1; d < 4; d += 2) {
            for (int s = -1; s <= 1; s += 2) {
                const int nx = i % work.w + (d == 1 ? s : 0);
                const int ny = i / work.w + (d == 3 ? s : 0);
                if (!work.Inside(nx, ny)) {
                    continue;
                }
                const int b = owner[nx + ny * work.w];
                if (b < 0 || b == a) {
                    continue;
                }
                const int lo = std::min(a, b);
                const int hi = std::max(a, b);
                if (!seen[static_cast<size_t>(lo) * n + hi]) {
                    seen[static_cast<size_t>(lo) * n + hi] = 1;
                    out.push_back({lo, hi});
                }
            }
        }
    }
    return out;
}

constexpr int kSwapBudget = 100000;  // search steps per pair of pairs

// A second solution in which only two touching pairs differ, as whole paths for every pair;
// empty when the local search finds none (the proof may still find one).
std::vector<std::vector<Cell>> LocalSecondSolution(const Work& work, int p, Rng& rng) {
    auto touching = TouchingPairs(work, p);
    for (size_t k = touching.size(); k > 1; --k) {
        std::swap(touching[k - 1], touching[static_cast<size_t>(rng.Below(static_cast<int>(k)))]);
    }
    const auto axes = Axes(work);
    std::vector<Cell> a, b;
    for (const auto& t : touching) {
        if (FindLocalSwap(work.w, work.h, axes, work.paths[t.first], work.paths[t.second],
                          kSwapBudget, &a, &b) == SwapSearch::Found) {
            auto other = work.paths;
            other[t.first] = a;
            other[t.second] = b;
            return other;
        }
    }
    return {};
}

constexpr int64_t kWindowBudget = 3000;  // conflicts per window

// A second solution in which only one pair and the pairs touching it differ, searched pair by
// pair: small searches, each fast, that find what the two-pair search cannot.
std::vector<std::vector<Cell>> WindowSecondSolution(const Work& work, LevelStats* stats) {
    const Level level = work.ToLevel();
    const auto owner = work.Owners();
    const auto touching = TouchingPairs(work, -1);
    for (int p = 0; p < static_cast<int>(work.paths.size()); ++p) {
        std::vector<char> member(work.paths.size(), 0);
        member[p] = 1;
        for (const auto& t : touching) {
            if (t.first == p || t.second == p) {
                member[t.first] = member[t.second] = 1;
            }
        }
        std::vector<char> window(work.w * work.h, 0);
        for (int i = 0; i < work.w * work.h; ++i) {
            window[i] = owner[i] >= 0 && member[owner[i]] ? 1 : 0;
        }
        const auto result = levelkit::ProveUniqueWithin(level, &window, kWindowBudget);
        stats->solverCalls += result.solverCalls;
        if (result.status == ProofStatus::Multiple) {
            return result.other;
        }
    }
    return {};
}

// Repairs second solutions that the local search finds until it finds none. False when one
// could not be repaired.
bool LocalRepairs(Work* work, const LevelProfile& profile, Rng& rng, LevelStats* stats) {
    for (int round = 0; round < kRepairRounds; ++round) {
        auto other = LocalSecondSolution(*work, -1, rng);
        if (other.empty() && profile.windows) {
            other = WindowSecondSolution(*work, stats);
        }
        if (other.empty()) {
            return true;
        }
        ++stats->localRepairs;
        if (!RepairAll(work, profile, other, rng, false)) {
            return false;
        }
    }
    return false;
}

constexpr int kShakeTries = 40;  // end moves tried for one shake
constexpr int kMaxShakes = 60;   // shakes per round of joins
constexpr int kEaseRounds = 3;   // mend rounds per pair the join target eases by

// Moves a path end onto a neighbouring path, keeping the pair count, when the local search
// then finds no second solution: new ends meet, and with them new joins. False when no move
// was taken.
bool Shake(Work* work, Rng& rng) {
    std::vector<char> all(work->w * work->h, 1);
    auto moves = EndMoves(*work, all);
    for (int t = 0; t < kShakeTries && !moves.empty(); ++t) {
        const int k = rng.Below(static_cast<int>(moves.size()));
        const EndMove m = moves[k];
        moves.erase(moves.begin() + k);
        if (EndMoveTouches(*work, m)) {
            continue;
        }
        Work saved = *work;
        ApplyEndMove(work, m);
        if (LocalSecondSolution(*work, m.p, rng).empty() &&
            LocalSecondSolution(*work, m.q, rng).empty()) {
            return true;
        }
        *work = saved;
    }
    return false;
}

// One join, best first, after which the local search finds no second solution; when none is
// left the cover is shaken and the joins tried again. Junctions in refused are never joined.
// False when no join was made (the cover may have been shaken).
bool JoinOnce(Work* work, Rng& rng, const std::vector<std::pair<int, int>>& refused,
              std::pair<int, int>* junction) {
    for (int shakes = 0; shakes <= kMaxShakes; ++shakes) {
        auto joins = JoinCandidates(*work);
        std::vector<std::pair<double, size_t>> order;
        for (size_t k = 0; k < joins.size(); ++k) {
            order.push_back({JoinRank(*work, joins[k], rng), k});
        }
        std::sort(order.begin(), order.end());
        for (const auto& entry : order) {
            const EndJoin& j = joins[entry.second];
            const auto& p = work->paths[j.p];
            const auto& q = work->paths[j.q];
            const int a = work->Index(j.pAtBack ? p.back() : p.front());
            const int b = work->Index(j.qAtBack ? q.back() : q.front());
            *junction = {std::min(a, b), std::max(a, b)};
            if (std::find(refused.begin(), refused.end(), *junction) != refused.end()) {
                continue;
            }
            Work saved = *work;
            ApplyJoin(work, j);
            if (LocalSecondSolution(*work, j.p, rng).empty()) {
                return true;
            }
            *work = saved;
        }
        if (!Shake(work, rng)) {
            return false;
        }
    }
    return false;
}

// Marks every junction of two path ends that lie where the two solutions differ, so the merges
// do not join there again.
void RefuseJunctions(const Work& work, const std::vector<std::vector<Cell>>& other,
                     std::vector<std::pair<int, int>>* refused) {
    const auto near = DiffCells(work, other);
    std::vector<int> ends;
    for (const auto& path : work.paths) {
        for (const Cell* c : {&path.front(), &path.back()}) {
            if (near[work.Index(*c)]) {
                ends.push_back(work.Index(*c));
            }
        }
    }
    for (int a : ends) {
        for (int b : ends) {
            const int dx = a % work.w - b % work.w;
            const int dy = a / work.w - b / work.w;
            if (a < b && dx * dx + dy * dy == 1) {
                refused->push_back({a, b});
            }
        }
    }
}

bool Finish(Work* work, const LevelProfile& profile, Rng& rng, LevelStats* stats);

// Each setting finds second solutions the other is slow to find; the proof settings also
// prove fastest.
ProofStatus ProveForMend(const Work& work, const LevelProfile& profile, LevelStats* stats,
                         std::vector<std::vector<Cell>>* other) {
    const ProofStatus status =
        Prove(work, levelkit::ProverTuning::Nearby, profile.conflictBudget, stats, other);
    if (status != ProofStatus::OutOfBudget) {
        return status;
    }
    return Prove(work, levelkit::ProverTuning::Proof, profile.proofBudget, stats, other);
}

// One tube on a random straight run of a path; false when none was found.
bool PlaceTube(Work* work, Rng& rng) {
    const auto owner = work->Owners();
    for (int tries = 0; tries < 200; ++tries) {
        const int i = rng.Below(work->w * work->h);
        const int p = owner[i];
        if (p < 0 || work->type[i] != kFree) {
            continue;
        }
        const auto& path = work->paths[p];
        const size_t k = static_cast<size_t>(
            std::find(path.begin(), path.end(), Cell{i % work->w, i / work->w}) - path.begin());
        const int axis = StraightAt(path, k);
        if (axis != 0) {
            work->type[i] = axis == 1 ? kTubeH : kTubeV;
            ++work->tubes;
            return true;
        }
    }
    return false;
}

// A random cover of an empty board with the profile's walls and bridges; false when a bridge
// found no place.
bool StartCover(const LevelProfile& profile, Rng& rng, Work* work) {
    work->w = profile.side;
    work->h = profile.side;
    work->type.assign(profile.side * profile.side, kFree);
    work->tubes = 0;
    work->walls = 0;
    MakeCover(work, profile.startPairs, rng);
    AddWalls(work, profile.walls, rng);
    for (int b = 0; b < profile.bridges; ++b) {
        if (!AddBridge(work, rng)) {
            return false;
        }
    }
    return true;
}

// Few long paths: a random cover mended until the local search finds no second solution,
// joined down to the target where the local search allows, then proved; a second solution
// the proof finds is mended and the round goes again.
bool TryLongPaths(const LevelProfile& profile, Rng& rng, Work* work, LevelStats* stats) {
    if (!StartCover(profile, rng, work)) {
        return false;
    }
    std::vector<std::pair<int, int>> refused;  // junctions the proof showed open a second way
    std::pair<int, int> junction;
    if (!LocalRepairs(work, profile, rng, stats)) {
        return false;
    }
    while (static_cast<int>(work->paths.size()) > profile.targetPairs &&
           JoinOnce(work, rng, refused, &junction)) {
    }
    // Mend until proved unique.
    std::vector<std::vector<Cell>> other;
    bool unique = false;
    for (int round = 0; round < kRepairRounds && !unique; ++round) {
        if (!LocalRepairs(work, profile, rng, stats) ||
            static_cast<int>(work->paths.size()) >
                (profile.abandonPairs > 0 ? profile.abandonPairs : profile.maxPairs * 3 / 2)) {
            return false;
        }
        // Joins between the mends keep the pair count down; the target eases with every
        // round, so the mends win in the end.
        while (static_cast<int>(work->paths.size()) > profile.targetPairs + round / kEaseRounds &&
               JoinOnce(work, rng, refused, &junction)) {
        }
        const ProofStatus status = ProveForMend(*work, profile, stats, &other);
        if (Verbose()) {
            std::fprintf(stderr, " mend %d: %zu pairs, %s\n", round, work->paths.size(),
                         levelkit::ProofStatusName(status));
        }
        if (status == ProofStatus::Unique) {
            unique = true;
        } else if (status == ProofStatus::OutOfBudget) {
            // Too slow to prove either way: a tube on a straight run, a wall at a path end,
            // or another pair, narrows the search.
            if (work->tubes < profile.tubes + profile.tubeMends && PlaceTube(work, rng)) {
                continue;
            }
            if (work->walls < profile.walls + profile.wallBudget &&
                CutEndToWall(work, rng.Below(static_cast<int>(work->paths.size())),
                             rng.Chance(0.5))) {
                continue;
            }
            if (!SplitLongest(work, rng, &junction)) {
                return false;
            }
            refused.push_back(junction);
        } else if (status == ProofStatus::Multiple) {
            RefuseJunctions(*work, other, &refused);
            if (!RepairAll(work, profile, other, rng, false)) {
                return false;
            }
        } else {
            return false;
        }
    }
    if (!unique) {
        return false;
    }
    // Then one join at a time, each kept only once the level is proved unique again.
    Work best = *work;
    for (int tries = 0;
         tries<profile.mergeTries&& static_cast<int>(best.paths.size())> profile.targetPairs;
         ++tries) {
        *work = best;
        if (!JoinOnce(work, rng, refused, &junction)) {
            if (Verbose()) {
                std::fprintf(stderr, " no join left at %zu pairs after %d tries\n",
                             best.paths.size(), tries);
            }
            break;
        }
        // A join the proof cannot settle, or refutes, gets a few reshapes and tubes first.
        ProofStatus status = ProofStatus::Malformed;
        for (int mend = 0; mend <= profile.joinMends; ++mend) {
            status = ProveForMend(*work, profile, stats, &other);
            if (Verbose()) {
                std::fprintf(stderr, " join %d.%d: %zu pairs, %s\n", tries, mend,
                             work->paths.size(), levelkit::ProofStatusName(status));
            }
            if (status == ProofStatus::Unique || mend == profile.joinMends) {
                break;
            }
            if (status == ProofStatus::OutOfBudget) {
                if (work->tubes >= profile.tubes + profile.tubeMends || !PlaceTube(work, rng)) {
                    break;
                }
            } else if (status != ProofStatus::Multiple ||
                       !RepairAll(work, profile, other, rng, true) ||
                       !LocalRepairs(work, profile, rng, stats) ||
                       work->paths.size() >= best.paths.size()) {
                break;
            }
        }
        if (status == ProofStatus::Unique) {
            best = *work;
        } else {
            refused.push_back(junction);
        }
    }
    *work = best;
    return Finish(work, profile, rng, stats);
}

// The pair limit, the tubes the profile asks for, the file's order of pairs and the proof the
// checker will run.
bool Finish(Work* work, const LevelProfile& profile, Rng& rng, LevelStats* stats) {
    if (static_cast<int>(work->paths.size()) > profile.maxPairs) {
        return false;
    }
    // Tubes on straight runs only take solutions away, so uniqueness holds.
    while (work->tubes < profile.tubes && PlaceTube(work, rng)) {
    }
    if (work->tubes < profile.tubes) {
        return false;
    }
    Normalise(work);
    if (!FinalProof(*work, profile, stats)) {
        return false;
    }
    return true;
}

bool TryOnce(const LevelProfile& profile, Rng& rng, Work* work, LevelStats* stats) {
    if (!StartCover(profile, rng, work)) {
        return false;
    }
    std::vector<std::vector<Cell>> other;
    bool unique = false;
    for (int round = 0; round < kRepairRounds; ++round) {
        if (static_cast<int>(work->paths.size()) > profile.maxPairs * 3 / 2) {
            return false;  // the joins below would not bring it down far enough
        }
        const ProofStatus status =
            Prove(*work, levelkit::ProverTuning::Search, profile.conflictBudget, stats, &other);
        if (status == ProofStatus::Unique || status == ProofStatus::OutOfBudget) {
            // The search settings are slow to refute: the proof settings decide.
            if (FinalProof(*work, profile, stats)) {
                unique = true;
                break;
            }
            // Unique, but too slow to prove: another pair makes the proof shorter.
            if (!SplitLongest(work, rng)) {
                return false;
            }
            continue;
        }
        if (status != ProofStatus::Multiple || !RepairAll(work, profile, other, rng, false)) {
            return false;
        }
    }
    if (!unique) {
        return false;
    }
    // Fewer pairs make a harder level: join two pairs, reshape where a second solution shows
    // up, and keep the join once the level is unique again.
    int tries = 0;
    bool joined = true;
    while (joined && tries < profile.mergeTries) {
        joined = false;
        auto joins = JoinCandidates(*work);
        for (size_t k = joins.size(); k > 1; --k) {
            std::swap(joins[k - 1], joins[static_cast<size_t>(rng.Below(static_cast<int>(k)))]);
        }
        for (const EndJoin& j : joins) {
            if (tries >= profile.mergeTries) {
                break;
            }
            Work saved = *work;
            ApplyJoin(work, j);
            bool ok = false;
            for (int round = 0; round <= profile.mergeRepairs && tries < profile.mergeTries;
                 ++round) {
                ++tries;
                const ProofStatus status = Prove(*work, levelkit::ProverTuning::Search,
                                                 profile.conflictBudget, stats, &other);
                if (status == ProofStatus::Unique || status == ProofStatus::OutOfBudget) {
                    ok = FinalProof(*work, profile, stats);
                    break;
                }
                if (other.empty() || !RepairAll(work, profile, other, rng, true)) {
                    break;
                }
            }
            if (ok) {
                joined = true;
                break;
            }
            *work = saved;
        }
    }
    return Finish(work, profile, rng, stats);
}

}  // namespace

double DifficultyScore(const Level& level) {
    if (level.pairs.empty()) {
        return 0;
    }
    size_t cells = 0;
    size_t turns = 0;
    size_t inner = 0;
    for (const auto& path : level.pairs) {
        cells += path.size();
        for (size_t k = 1; k + 1 < path.size(); ++k) {
            ++inner;
            if (StraightAt(path, k) == 0) {
                ++turns;
            }
        }
    }
    const double meanLength = static_cast<double>(cells) / static_cast<double>(level.pairs.size());
    const double winding =
        inner == 0 ? 0.0 : static_cast<double>(turns) / static_cast<double>(inner);
    return meanLength * (0.6 + winding);
}

bool GenerateLevel(const LevelProfile& profile, uint64_t seed, Level* level, LevelStats* stats) {
    Rng rng(seed);
    *stats = LevelStats();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        ++stats->attempts;
        Work work;
        const bool made = profile.targetPairs > 0 ? TryLongPaths(profile, rng, &work, stats)
                                                  : TryOnce(profile, rng, &work, stats);
        if (made) {
            *level = work.ToLevel();
            if (!levelkit::CheckLevel(*level, profile.side).empty()) {
                continue;
            }
            stats->score = DifficultyScore(*level);
            return true;
        }
    }
    return false;
}

}  // namespace levelgen
