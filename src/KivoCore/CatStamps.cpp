/*
 * Holds the cat's fixed pixel pictures as rows of letters, one letter per paint zone and '.' for
 * an empty cell. Each accessor builds its picture once as a function-local static and returns a
 * reference to it, so callers may keep the reference. Tail pictures sit in one table, looked up by
 * tail shape and rig tail pose.
 */
#include "KivoCore/CatStamps.h"

namespace kivo::CatStamps {

namespace {

using T = CatRig::Tail;

// One row can serve several rig tail poses with the same picture.
struct TailRow {
    CatTail::Value shape;
    std::vector<T> poses;
    Stamp stamp;
};

// clang-format off
const std::vector<TailRow>& tailTable()
{
    // In every row the anchor (x, y) falls on a 't' cell, and each shape and pose pair appears in
    // one row only, so row order does not affect the lookup.
    static const std::vector<TailRow> table = {
        // CatTail          rig tail                         anchor   rows, top first
        {CatTail::long_,  {T::up},                    Stamp({2, 6}, {".TT", "T..", "t..", "t..", "t..", ".t.", "..t"})},
        {CatTail::long_,  {T::wave},                  Stamp({2, 6}, {"TT.", ".t.", "t..", "t..", "t..", ".t.", "..t"})},
        {CatTail::long_,  {T::flow},                  Stamp({5, 2}, {"TT....", "..ttt.", ".....t"})},
        {CatTail::long_,  {T::low},                   Stamp({1, 0}, {".t", "t.", "t.", "T."})},
        {CatTail::long_,  {T::wrap},                  Stamp({0, 0}, {"t"})},
        {CatTail::fluffy, {T::wrap},                  Stamp({0, 0}, {"t"})},
        {CatTail::short_, {T::up, T::wave},           Stamp({2, 2}, {"TT.", "ttt", ".tt"})},
        {CatTail::short_, {T::flow, T::low, T::wrap}, Stamp({2, 1}, {"TTt", ".tt"})},
        {CatTail::fluffy, {T::up},                    Stamp({3, 6}, {".TT.", "TTt.", "tt..", "tt..", "tt..", ".ttt", "..tt"})},
        {CatTail::fluffy, {T::wave},                  Stamp({3, 6}, {"TT..", "Ttt.", ".tt.", "tt..", "tt..", ".ttt", "..tt"})},
        {CatTail::fluffy, {T::flow},                  Stamp({5, 2}, {"TTT...", "TTttt.", "..tttt"})},
        {CatTail::fluffy, {T::low},                   Stamp({2, 0}, {".tt", "tt.", "tt.", "TT."})},
    };
    return table;
}
// clang-format on

} // namespace

const Stamp& tail(CatTail shape, CatRig::Tail pose)
{
    for (const TailRow& row : tailTable())
        if (row.shape == shape)
            for (T p : row.poses)
                if (p == pose)
                    return row.stamp;
    // Every shape has a picture for every pose; this is never reached.
    return tailTable().front().stamp;
}

const Rows& bowlEmpty()
{
    static const Rows rows = {"ldddddl", "bbbbbbb", ".bbbbb."};
    return rows;
}

const Rows& bowlFull()
{
    // Same seven columns and the same two bottom rows as the empty bowl, with the rim filled by
    // food and one food row above, so it is one row taller.
    static const Rows rows = {".fFfFf.", "lfffffl", "bbbbbbb", ".bbbbb."};
    return rows;
}

const Rows& question()
{
    static const Rows rows = {"qq.", "..q", ".q.", "...", ".q."};
    return rows;
}

const Rows& head()
{
    // Row 3 is the same in both heads, so the eyes sit at the same cells; the flat head has no 's'
    // cells in its top rows.
    static const Rows rows = {
        "..hhshshh...",
        ".hhhhshhhhh.",
        "hhhhhhhhhhhh",
        "hhhhfegffegh",
        "hhhhfiiffiih",
        "hhhhhfmnmfhh",
        ".hhhhhwowhh.",
        "...hhhkkkh..",
    };
    return rows;
}

const Rows& flatHead()
{
    static const Rows rows = {
        "..hhhhhhhh..",
        ".hhhhhhhhhhh",
        "hhhhhhhhhhhh",
        "hhhhfegffegh",
        "hhhhfiinfiih",
        "hhhhhfmwmfhh",
        "hhhhhhmommhh",
        ".hhhhhkkkhh.",
    };
    return rows;
}

const Ears& ears(CatEars shape, bool small)
{
    // clang-format off
    //                              near                    nearAt    far                     farAt
    static const Ears pointySmall{{"x..", "xpx"},        {0, -1}, {"..x", "xpx"},        {8, -1}};
    static const Ears pointy     {{"x..", "xp.", "xpx"}, {1, -2}, {"..x", ".px", "xpx"}, {7, -2}};
    static const Ears folded     {{"xxx", ".xp"},        {2, -1}, {"xxx", "px."},        {6, -1}};
    // clang-format on
    if (shape == CatEars::folded)
        return folded;
    return small ? pointySmall : pointy;
}

const std::vector<Offset>& ruff()
{
    // Negative x places fur left of the 12 head columns down rows 3...7, and y = 8 is the row just
    // under the 8-row head.
    static const std::vector<Offset> offsets = {{-1, 3}, {-2, 4}, {-1, 5}, {-2, 6}, {-1, 7}, {1, 8}, {3, 8}, {5, 8}};
    return offsets;
}

const std::vector<Offset>& cheeks()
{
    // Only the x = -1 cells lie outside the 12 columns; every other offset falls on a '.' cell of
    // head(), rounding out its lower corners.
    static const std::vector<Offset> offsets = {{-1, 3}, {-1, 4}, {-1, 5}, {-1, 6}, {0, 6},
                                                {0, 7},  {1, 7},  {2, 7},  {10, 7}, {11, 6}};
    return offsets;
}

} // namespace kivo::CatStamps
