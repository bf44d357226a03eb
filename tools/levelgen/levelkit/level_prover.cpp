// SAT encoding of a level's solutions, solved by CaDiCaL, with lazily added cycle cuts.
#include "tools/levelgen/levelkit/level_prover.h"

#include <cadical.hpp>

#include <array>
#include <memory>

namespace levelkit {
namespace {

// What the encoding needs to know of a cell. Objects of unknown kind leave it Free.
enum class CellType { Free, Wall, Bridge, TubeH, TubeV };

// Directions: 0 x-, 1 x+, 2 y-, 3 y+.
constexpr int kDx[4] = {-1, 1, 0, 0};
// Opposite directions sit next to each other, with the positive one odd. Build relies on this when
// it enters an edge at its far end as d - 1.
constexpr int kDy[4] = {0, 0, -1, 1};

// Turns a level into clauses over two kinds of choice: the pair owning each plain cell, and
// whether the edge between two neighbouring cells is drawn. Build creates the clauses and
// translates the stored solution, and Prove must follow it, once, because it adds clauses for
// good. The local rules still admit closed rings apart from the paths, so ExtractOrCut inspects
// each model and forbids those it finds. The level and the window are not copied and must outlive
// the object.
class Encoding {
public:
    Encoding(const Level& level, ProverTuning tuning, const std::vector<char>* window)
        : level_(level), tuning_(tuning), window_(window) {}

    bool Build();
    // A negative budget means no limit.
    ProofResult Prove(int64_t conflictBudget);

private:
    // A possible step between two neighbouring cells, neither of them a wall.
    struct Edge {
        int a = 0;  // cell indices, a < b
        int b = 0;
        int used = 0;             // variable
        std::vector<int> colour;  // per pair, only for edges that touch a bridge
    };

    bool IsBridge(int cell) const { return type_[cell] == CellType::Bridge; }
    // Numbers start at 1, because 0 ends a clause in CaDiCaL and a negative number means the
    // negated variable.
    int NewVar() { return ++vars_; }
    void Clause(std::initializer_list<int> lits) {
        for (int l : lits) {
            solver_->add(l);
        }
        solver_->add(0);
    }
    void Clause(const std::vector<int>& lits) {
        for (int l : lits) {
            solver_->add(l);
        }
        solver_->add(0);
    }
    // Forbids every assignment of the variables whose count of true ones is not allowed.
    void CountIn(const std::vector<int>& vars, unsigned allowedMask);
    // The literals must not be empty, except that up to six of them are handled without touching
    // the first.
    void AtMostOne(const std::vector<int>& lits);
    // The colour of a used edge in the current model, -1 when unused.
    int EdgeColour(const Edge& e) const;
    // Needs a satisfiable last solve with no clause added since, as does EdgeColour: CaDiCaL gives
    // up the model when the formula changes.
    int ModelColour(int cell) const;
    // Walks every pair's path in the model; false when a stray cycle was cut (solve again).
    bool ExtractOrCut(std::vector<std::vector<Cell>>* paths);

    const Level& level_;
    ProverTuning tuning_;
    const std::vector<char>* window_;  // cells that may differ; null for the whole board
    std::unique_ptr<CaDiCaL::Solver> solver_;
    int vars_ = 0;
    int w_ = 0;
    int h_ = 0;
    int pairs_ = 0;
    std::vector<CellType> type_;
    std::vector<int> dotOf_;                    // pair whose dot lies on the cell, else -1
    // Walls and bridges keep an empty list, which later code uses as the test for them.
    std::vector<std::vector<int>> cellColour_;  // per cell, per pair (non-bridge, non-wall)
    std::vector<Edge> edges_;
    std::vector<std::array<int, 4>> edgeAt_;  // per cell and direction: edge index or -1
    std::vector<int> blocking_;               // the clause that rules out the stored solution
    std::vector<int> stored_;                 // the stored solution as literals
    std::vector<int> fixed_;                  // those of them outside the window
};

// Small sets forbid each pair of literals directly, 15 clauses for six. Larger ones use a chain of
// helper variables: 32 literals take 31 helpers and 92 clauses instead of 496.
void Encoding::AtMostOne(const std::vector<int>& lits) {
    const int n = static_cast<int>(lits.size());
    if (n <= 6) {
        for (int a = 0; a < n; ++a) {
            for (int b = a + 1; b < n; ++b) {
                Clause({-lits[a], -lits[b]});
            }
        }
        return;
    }
    // Sequential counter: s[i] means one of lits[0..i] is true.
    int prev = NewVar();
    Clause({-lits[0], prev});
    for (int i = 1; i < n - 1; ++i) {
        const int next = NewVar();
        Clause({-lits[i], next});
        Clause({-prev, next});
        // Refuses a second true literal. If lits[2] and lits[5] are both true, the helpers for 2,
        // 3 and 4 are forced true in turn, and this clause fails at i = 5.
        Clause({-lits[i], -prev});
        prev = next;
    }
    // The last literal needs no helper of its own, as nothing follows it.
    Clause({-lits[n - 1], -prev});
}

// Writes one clause for each forbidden assignment, so the cost doubles with each variable; callers
// pass at most the four edges of a cell. Four edges with exactly two allowed give 16 - 6 = 10
// clauses. With no variables and zero not allowed the clause is empty, which makes the whole
// formula unsatisfiable.
void Encoding::CountIn(const std::vector<int>& vars, unsigned allowedMask) {
    const int n = static_cast<int>(vars.size());
    for (unsigned bits = 0; bits < (1u << n); ++bits) {
        const int count = __builtin_popcount(bits);
        if ((allowedMask >> count) & 1u) {
            continue;
        }
        std::vector<int> clause;
        for (int i = 0; i < n; ++i) {
            clause.push_back(((bits >> i) & 1u) ? -vars[i] : vars[i]);
        }
        Clause(clause);
    }
}

bool Encoding::Build() {
    w_ = level_.width;
    h_ = level_.height;
    pairs_ = static_cast<int>(level_.pairs.size());
    if (w_ < 1 || h_ < 1 || pairs_ < 1) {
        return false;
    }
    // The window is read by cell index, x + y * width, so it needs one entry for each cell of the
    // board.
    if (window_ != nullptr && window_->size() != static_cast<size_t>(w_) * h_) {
        return false;
    }
    const int n = w_ * h_;
    type_.assign(n, CellType::Free);
    for (const LevelObject& o : level_.objects) {
        if (o.x < 0 || o.y < 0 || o.x >= w_ || o.y >= h_) {
            continue;
        }
        CellType& t = type_[o.x + o.y * w_];
        if (t != CellType::Free) {
            continue;  // the first object at a cell decides
        }
        switch (o.kind) {
            case ObjectKind::Wall:
                t = CellType::Wall;
                break;
            case ObjectKind::Bridge:
                t = CellType::Bridge;
                break;
            case ObjectKind::TubeH:
                t = CellType::TubeH;
                break;
            case ObjectKind::TubeV:
                t = CellType::TubeV;
                break;
            case ObjectKind::Unknown:
                break;
        }
    }
    dotOf_.assign(n, -1);
    for (int p = 0; p < pairs_; ++p) {
        const auto& path = level_.pairs[p];
        // Two separate dots are needed, so a single-cell path, which ParseLevel accepts, cannot be
        // encoded.
        if (path.size() < 2) {
            return false;
        }
        for (const Cell* c : {&path.front(), &path.back()}) {
            if (c->x < 0 || c->y < 0 || c->x >= w_ || c->y >= h_) {
                return false;
            }
            const int i = c->x + c->y * w_;
            // A cell holds one dot at most. Bridges are refused because they get no colour
            // variables to fix. Tubes are accepted here, although CheckLevel reports a dot on one.
            if (dotOf_[i] >= 0 || type_[i] == CellType::Wall || type_[i] == CellType::Bridge) {
                return false;
            }
            dotOf_[i] = p;
        }
    }

    solver_ = std::make_unique<CaDiCaL::Solver>();
    solver_->set("quiet", 1);
    // Searches for a second solution mostly succeed, proofs mostly refute.
    solver_->configure(tuning_ == ProverTuning::Proof ? "unsat" : "sat");
    cellColour_.assign(n, {});
    for (int i = 0; i < n; ++i) {
        if (type_[i] == CellType::Wall || type_[i] == CellType::Bridge) {
            continue;
        }
        auto& colour = cellColour_[i];
        for (int k = 0; k < pairs_; ++k) {
            colour.push_back(NewVar());
        }
        if (dotOf_[i] >= 0) {
            // The owner of a dot is known, so single-literal clauses settle its colours and the
            // general rule below is not needed.
            for (int k = 0; k < pairs_; ++k) {
                Clause({k == dotOf_[i] ? colour[k] : -colour[k]});
            }
            continue;
        }
        // At least one colour, and with the next line exactly one.
        Clause(colour);
        AtMostOne(colour);
    }

    // Entries stay -1 at the rim and beside walls.
    edgeAt_.assign(n, {-1, -1, -1, -1});
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const int a = x + y * w_;
            if (type_[a] == CellType::Wall) {
                continue;
            }
            // Looking only towards larger x and y creates each edge once and makes a the smaller
            // index.
            for (int d : {1, 3}) {
                const int nx = x + kDx[d];
                const int ny = y + kDy[d];
                if (nx >= w_ || ny >= h_) {
                    continue;
                }
                const int b = nx + ny * w_;
                if (type_[b] == CellType::Wall) {
                    continue;
                }
                Edge e;
                e.a = a;
                e.b = b;
                e.used = NewVar();
                const int index = static_cast<int>(edges_.size());
                edgeAt_[a][d] = index;
                // The same edge seen from the other end: 1 becomes 0, and 3 becomes 2.
                edgeAt_[b][d - 1] = index;
                // A bridge can carry two pairs and so has no single colour. Its edges name their
                // pair themselves, while other edges take it from their cells.
                if (IsBridge(a) || IsBridge(b)) {
                    std::vector<int> any{-e.used};
                    for (int k = 0; k < pairs_; ++k) {
                        const int v = NewVar();
                        e.colour.push_back(v);
                        any.push_back(v);
                        Clause({-v, e.used});
                        for (int end : {a, b}) {
                            // Binds the edge's pair to the colour of a plain end. Between two
                            // bridges neither end is bound, and the counts at the bridges carry
                            // the pair onwards.
                            if (!IsBridge(end)) {
                                Clause({-v, cellColour_[end][k]});
                            }
                        }
                    }
                    // A used edge belongs to some pair. With the clauses below that is exactly
                    // one, and an unused edge has none.
                    Clause(any);
                    for (int k1 = 0; k1 < pairs_; ++k1) {
                        for (int k2 = k1 + 1; k2 < pairs_; ++k2) {
                            Clause({-e.colour[k1], -e.colour[k2]});
                        }
                    }
                } else {
                    for (int k = 0; k < pairs_; ++k) {
                        // For each pair, a used edge makes both cells agree on having that colour
                        // or not, so colour spreads along a path.
                        Clause({-e.used, -cellColour_[a][k], cellColour_[b][k]});
                        Clause({-e.used, cellColour_[a][k], -cellColour_[b][k]});
                    }
                }
                edges_.push_back(e);
            }
        }
    }

    for (int i = 0; i < n; ++i) {
        if (type_[i] == CellType::Wall) {
            continue;
        }
        std::vector<int> around;
        std::vector<int> aroundEdges;
        for (int d = 0; d < 4; ++d) {
            const int e = edgeAt_[i][d];
            if (e < 0) {
                continue;
            }
            // Closes the two edges on the tube's sides. The count below still demands two used
            // edges, which leaves exactly the two along its axis; a dot in a tube needs only one.
            const bool across =
                (type_[i] == CellType::TubeH && d >= 2) || (type_[i] == CellType::TubeV && d < 2);
            if (across) {
                Clause({-edges_[e].used});
            }
            around.push_back(edges_[e].used);
            aroundEdges.push_back(e);
        }
        if (IsBridge(i)) {
            // Any pair passes at most once (its path is simple); some pair passes.
            Clause(around);
            for (int k = 0; k < pairs_; ++k) {
                std::vector<int> ofPair;
                for (int e : aroundEdges) {
                    ofPair.push_back(edges_[e].colour[k]);
                }
                // A pair uses none or two of the bridge's edges: what enters must leave, and three
                // or four are ruled out.
                CountIn(ofPair, (1u << 0) | (1u << 2));
            }
        } else {
            // A dot has one used edge, another plain cell two. No count of zero is allowed, so a
            // solution has to fill the board.
            CountIn(around, dotOf_[i] >= 0 ? (1u << 1) : (1u << 2));
        }
    }

    // Four used edges around a square of plain cells always close a cycle.
    for (int y = 0; y + 1 < h_; ++y) {
        for (int x = 0; x + 1 < w_; ++x) {
            const int c = x + y * w_;
            const int top = edgeAt_[c][1];
            const int left = edgeAt_[c][3];
            const int right = edgeAt_[c + 1][3];
            const int bottom = edgeAt_[c + w_][1];
            if (top < 0 || left < 0 || right < 0 || bottom < 0) {
                continue;
            }
            // With bridges at opposite corners the four edges can belong to two pairs and form no
            // cycle. Rings outside this shortcut are left to ExtractOrCut.
            if (IsBridge(c) || IsBridge(c + 1) || IsBridge(c + w_) || IsBridge(c + w_ + 1)) {
                continue;
            }
            Clause(
                {-edges_[top].used, -edges_[left].used, -edges_[right].used, -edges_[bottom].used});
        }
    }

    // The stored solution as literals; a pair whose path cannot be read as edges is no solve.
    std::vector<int> colourOf(n, -1);
    // Pair using each edge in the stored solution, -1 when unused. This part only translates;
    // whether the rules hold is decided by the first solve in Prove.
    std::vector<int> edgeColour(edges_.size(), -1);
    bool readable = true;
    for (int p = 0; p < pairs_; ++p) {
        const auto& path = level_.pairs[p];
        for (size_t k = 0; k < path.size(); ++k) {
            const Cell& c = path[k];
            const int i = c.x + c.y * w_;
            // The bounds are tested before type_ is read, since the index of a cell off the board
            // may point anywhere.
            if (c.x < 0 || c.y < 0 || c.x >= w_ || c.y >= h_ || type_[i] == CellType::Wall) {
                readable = false;
                continue;
            }
            if (!IsBridge(i)) {
                colourOf[i] = p;
            }
            if (k == 0) {
                continue;
            }
            const Cell& prev = path[k - 1];
            // Stays -1 when the two cells are not neighbours or no edge joins them: a step from
            // (1,1) to (3,1) matches no direction.
            int found = -1;
            for (int d = 0; d < 4; ++d) {
                if (prev.x + kDx[d] == c.x && prev.y + kDy[d] == c.y) {
                    const int pi = prev.x + prev.y * w_;
                    // The previous cell may itself have failed the board test above, so its index
                    // is checked again.
                    if (pi >= 0 && pi < n) {
                        found = edgeAt_[pi][d];
                    }
                }
            }
            if (found < 0) {
                readable = false;
                continue;
            }
            edgeColour[found] = p;
        }
    }
    if (readable) {
        for (int i = 0; i < n; ++i) {
            if (cellColour_[i].empty()) {
                continue;
            }
            // A plain cell without a path breaks the filling rule, so the stored paths cannot be a
            // solve.
            if (colourOf[i] < 0) {
                readable = false;
                break;
            }
            stored_.push_back(cellColour_[i][colourOf[i]]);
            blocking_.push_back(-cellColour_[i][colourOf[i]]);
            if (window_ != nullptr && !(*window_)[i]) {
                fixed_.push_back(stored_.back());
            }
        }
        for (size_t e = 0; e < edges_.size(); ++e) {
            const bool used = edgeColour[e] >= 0;
            // Unused edges are recorded too, as negated literals, so the stored solution pins down
            // each edge of the board.
            stored_.push_back(used ? edges_[e].used : -edges_[e].used);
            blocking_.push_back(used ? -edges_[e].used : edges_[e].used);
            // An edge stays open when at least one of its ends lies in the window, so paths may
            // change where they cross its border.
            const bool outside =
                window_ != nullptr && !(*window_)[edges_[e].a] && !(*window_)[edges_[e].b];
            if (outside) {
                fixed_.push_back(stored_.back());
            }
            // The pair on a bridge edge is part of the solution, so the same edges with pairs
            // exchanged count as a different one.
            if (used && !edges_[e].colour.empty()) {
                stored_.push_back(edges_[e].colour[edgeColour[e]]);
                blocking_.push_back(-edges_[e].colour[edgeColour[e]]);
                if (outside) {
                    fixed_.push_back(stored_.back());
                }
            }
        }
    }
    if (!readable) {
        // Build still succeeds, and the empty list tells Prove to answer StoredNotASolve.
        // Malformed is kept for levels that cannot be encoded at all.
        stored_.clear();
        blocking_.clear();
    }
    return true;
}

int Encoding::ModelColour(int cell) const {
    const auto& colour = cellColour_[cell];
    for (int k = 0; k < static_cast<int>(colour.size()); ++k) {
        // CaDiCaL returns the literal itself when true and its negation when false, so the sign is
        // the answer.
        if (solver_->val(colour[k]) > 0) {
            return k;
        }
    }
    return -1;
}

int Encoding::EdgeColour(const Edge& e) const {
    if (solver_->val(e.used) <= 0) {
        return -1;
    }
    if (e.colour.empty()) {
        // Both cells of a used plain edge have the same colour, so either end would do.
        return ModelColour(e.a);
    }
    for (int k = 0; k < pairs_; ++k) {
        if (solver_->val(e.colour[k]) > 0) {
            return k;
        }
    }
    return -1;
}

// Follows each pair from its first dot and marks the edges on the way. By the degree rules a used
// edge left unmarked lies on a closed ring, which satisfies every local clause but belongs to no
// path.
bool Encoding::ExtractOrCut(std::vector<std::vector<Cell>>* paths) {
    // Colours are copied out before anything else, because the first cut added below ends access
    // to the model while the walk still needs them.
    std::vector<int> colour(edges_.size());
    for (size_t e = 0; e < edges_.size(); ++e) {
        colour[e] = EdgeColour(edges_[e]);
    }
    std::vector<char> visited(edges_.size(), 0);
    // The colour-k edge at a cell other than the one we came by.
    auto nextEdge = [&](int cell, int k, int from) {
        for (int d = 0; d < 4; ++d) {
            const int e = edgeAt_[cell][d];
            if (e >= 0 && e != from && colour[e] == k) {
                return e;
            }
        }
        return -1;
    };
    auto otherEnd = [&](int e, int cell) {
        return edges_[e].a == cell ? edges_[e].b : edges_[e].a;
    };
    paths->assign(pairs_, {});
    for (int k = 0; k < pairs_; ++k) {
        const Cell& start = level_.pairs[k].front();
        int cell = start.x + start.y * w_;
        // No edge has been taken yet, so none is excluded at the first step.
        int from = -1;
        (*paths)[k].push_back(start);
        // Bounds the walk by the number of edges, so it ends whatever the colours are.
        for (size_t guard = 0; guard <= edges_.size(); ++guard) {
            const int e = nextEdge(cell, k, from);
            if (e < 0) {
                break;
            }
            visited[e] = 1;
            cell = otherEnd(e, cell);
            from = e;
            (*paths)[k].push_back({cell % w_, cell / w_});
            if (dotOf_[cell] == k) {
                break;
            }
        }
    }
    bool cut = false;
    for (size_t start = 0; start < edges_.size(); ++start) {
        if (colour[start] < 0 || visited[start]) {
            continue;
        }
        // A stray cycle of one colour: rule it out and solve again.
        const int k = colour[start];
        std::vector<int> clause;
        bool touchesBridge = false;
        std::vector<int> cycleEdges;
        std::vector<int> cycleCells;
        int cell = edges_[start].a;
        int e = static_cast<int>(start);
        // Ends when the ring returns to its first edge, already marked. The starting cell is
        // reached last and is therefore also tested for being a bridge.
        for (size_t guard = 0; guard <= edges_.size() && e >= 0 && !visited[e]; ++guard) {
            visited[e] = 1;
            cycleEdges.push_back(e);
            cell = otherEnd(e, cell);
            cycleCells.push_back(cell);
            touchesBridge = touchesBridge || IsBridge(cell);
            e = nextEdge(cell, k, e);
        }
        if (!touchesBridge) {
            // Plain cells on a closed ring of used edges can never join a dot.
            for (int ce : cycleEdges) {
                clause.push_back(-edges_[ce].used);
            }
        } else {
            // At a bridge, the same edges can be harmless when they belong to different pairs. The
            // clause therefore forbids the ring only for colour k, using edge colours where they
            // exist and the colours of the plain cells otherwise.
            for (int ce : cycleEdges) {
                clause.push_back(edges_[ce].colour.empty() ? -edges_[ce].used
                                                           : -edges_[ce].colour[k]);
            }
            for (int cc : cycleCells) {
                if (!IsBridge(cc)) {
                    clause.push_back(-cellColour_[cc][k]);
                }
            }
        }
        Clause(clause);
        // The loop goes on, so one model can yield several cuts before the next solve.
        cut = true;
    }
    return !cut;
}

// Works in three steps: confirm that the stored solution satisfies the clauses, forbid exactly
// that solution, then search for another. The budget applies to each solver call, not to the sum.
ProofResult Encoding::Prove(int64_t conflictBudget) {
    ProofResult result;
    auto solve = [&]() {
        if (conflictBudget >= 0) {
            // CaDiCaL drops a limit after the solve it was set for, so it is set anew each time.
            solver_->limit("conflicts", static_cast<int>(conflictBudget));
        }
        ++result.solverCalls;
        return solver_->solve();
    };
    if (stored_.empty()) {
        result.status = ProofStatus::StoredNotASolve;
        return result;
    }
    for (int lit : stored_) {
        // Assumptions last for one solve only, so the stored solution is tested without becoming a
        // permanent part of the formula.
        solver_->assume(lit);
    }
    const int first = solve();
    // CaDiCaL answers 10 for satisfiable, 20 for unsatisfiable and 0 when it stopped undecided.
    if (first == 0) {
        result.status = ProofStatus::OutOfBudget;
        return result;
    }
    if (first != 10) {
        result.status = ProofStatus::StoredNotASolve;
        return result;
    }
    std::vector<std::vector<Cell>> paths;
    if (!ExtractOrCut(&paths)) {
        result.status = ProofStatus::StoredNotASolve;  // the stored paths close a cycle
        return result;
    }
    // Has to wait until the check above is done, since it contradicts the assumed literals. At
    // least one of them must differ from here on.
    Clause(blocking_);
    // Holds the cells and edges outside the window at their stored values. Without a window the
    // list is empty; with a window that opens no cell, nothing can differ and the answer is
    // Unique.
    for (int lit : fixed_) {
        Clause({lit});
    }
    if (tuning_ == ProverTuning::Nearby) {
        // Start every search from the stored solution: second solutions mostly lie close by.
        for (int lit : stored_) {
            // Sets only the value tried first, so it can change the speed of a search but not what
            // counts as a solution.
            solver_->phase(lit);
        }
    }
    // Each round that goes on has added a clause excluding the model just seen, so the loop is
    // finite even without a budget.
    for (;;) {
        const int r = solve();
        // Cuts remove only models containing a stray ring, so finding none left means no other
        // real solution exists, within the window if one was given.
        if (r == 20) {
            result.status = ProofStatus::Unique;
            return result;
        }
        if (r != 10) {
            result.status = ProofStatus::OutOfBudget;
            return result;
        }
        // A model without stray rings is a full second solution, and its paths are handed back in
        // result.other.
        if (ExtractOrCut(&paths)) {
            result.status = ProofStatus::Multiple;
            result.other = paths;
            return result;
        }
    }
}

}  // namespace

ProofResult ProveUnique(const Level& level, int64_t conflictBudget, ProverTuning tuning) {
    return ProveUniqueWithin(level, nullptr, conflictBudget, tuning);
}

// Unique here means only that no other solution agrees with the stored one outside the window,
// which is weaker than uniqueness on the whole board. A null window opens the whole board.
ProofResult ProveUniqueWithin(const Level& level, const std::vector<char>* window,
                              int64_t conflictBudget, ProverTuning tuning) {
    Encoding encoding(level, tuning, window);
    if (!encoding.Build()) {
        ProofResult result;
        result.status = ProofStatus::Malformed;
        return result;
    }
    return encoding.Prove(conflictBudget);
}

// AuditLevelText puts these words after "solution: " in its report.
const char* ProofStatusName(ProofStatus status) {
    switch (status) {
        case ProofStatus::Unique:
            return "unique";
        case ProofStatus::StoredNotASolve:
            return "stored solution does not solve the level";
        case ProofStatus::Multiple:
            return "has a second solution";
        case ProofStatus::OutOfBudget:
            return "proof ran out of budget";
        case ProofStatus::Malformed:
            return "cannot be encoded";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

}  // namespace levelkit
