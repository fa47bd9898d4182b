/*
 * Builds the dog's character-art stamps: heads chosen by snout and coat, ears by style, coat and
 * motion, tails by style and tail pose, plus fixed puffs and sleep letters. Functions returning by
 * value build a fresh Stamp on each call; those returning a const reference build theirs once in a
 * function-local static and hand back that same object every time. Each HeadStamp pairs its
 * picture with anchor points for ears, mouth and puffs, so anything placing those parts reads the
 * points instead of scanning the rows.
 */
#include "KivoCore/DogStamps.h"

namespace kivo::DogStamps {

// Each snout has a plain and a fluffy picture. The fluffy ones are eight rows instead of seven and
// one or two columns wider, so their non-zero anchor points sit one step lower or further right.
// mouthX is set in each case because snout length moves the chin.
HeadStamp head(SnoutStyle snout, bool fluffy)
{
    int mouthX = 0;
    std::vector<std::string> rows;
    switch (snout) {
    case SnoutStyle::short_:
        if (!fluffy) {
            mouthX = 8;
            rows = {"..hhhh....",
                    ".hhhhhhh..",
                    "hhhhhhhhh.",
                    "hhhhhfeghh",
                    "hhhhhfEEmn",
                    "hhhhhhhmmm",
                    ".hhhhhkkk."};
        } else {
            mouthX = 9;
            rows = {"...hhhhh....",
                    ".hhhhhhhhh..",
                    "hhhhhhhhhhh.",
                    "hhhhhhfeghh.",
                    "hhhhhhfEEhmn",
                    "hhhhhhhffmmn",
                    ".hhhhhhhmmm.",
                    "..hhhhhkkk.."};
        }
        break;
    case SnoutStyle::medium:
        if (!fluffy) {
            mouthX = 9;
            rows = {"..hhhh......",
                    ".hhhhhhh....",
                    "hhhhhhhhh...",
                    "hhhhhfeghh..",
                    "hhhhhfEEmmmn",
                    "hhhhhhhmmmmm",
                    ".hhhhhkkkk.."};
        } else {
            mouthX = 10;
            rows = {"...hhhhh.....",
                    "..hhhhhhh....",
                    ".hhhhhhhhh...",
                    ".hhhhhfeghh..",
                    ".hhhhhfEEmmmn",
                    ".hhhhhhhmmmmm",
                    ".hhhhhhhmmmm.",
                    "..hhhhhhkk..."};
        }
        break;
    case SnoutStyle::long_:
        if (!fluffy) {
            mouthX = 10;
            rows = {"..hhhh.......",
                    ".hhhhhhh.....",
                    "hhhhhhhhh....",
                    "hhhhhfeghhh..",
                    "hhhhhfEEmmmmn",
                    "hhhhhhhmmmmm.",
                    ".hhhhhkkkk..."};
        } else {
            mouthX = 11;
            rows = {"...hhhhh......",
                    "..hhhhhhh.....",
                    ".hhhhhhhhh....",
                    ".hhhhhfeghhh..",
                    ".hhhhhfEEmmmmn",
                    ".hhhhhhhmmmmmm",
                    ".hhhhhhhmmmm..",
                    "..hhhhhhkk...."};
        }
        break;
    }
    // The mouth row is always the bottom (chin) row: row 6 of 7 for plain heads, row 7 of 8 for
    // fluffy ones. Non-zero puff points appear only on the teddy head.
    if (!fluffy)
        return HeadStamp{Stamp({4, 6}, std::move(rows)), {2, 0}, {1, 1}, {mouthX, 6}, {0, 0}, {0, 0}};
    return HeadStamp{Stamp({5, 7}, std::move(rows)), {3, 0}, {2, 2}, {mouthX, 7}, {0, 0}, {0, 0}};
}

const HeadStamp& teddyHead()
{
    // The near puff point has a negative x, {-4, 2}, so that puff starts four columns left of the
    // head's corner. The far puff sits at column 10 of this 12-column picture.
    static const HeadStamp s{Stamp({5, 7}, {"....hhhh....",
                                            "..hhhhhhhh..",
                                            ".hhhhhhhhhh.",
                                            "hhhhhegfhegh",
                                            "hhhhhEEfhEEh",
                                            "hhhhhhhmnnmh",
                                            ".hhhhhmmnnm.",
                                            "..hhhhhkkk.."}),
                             {3, 0}, {2, 2}, {8, 7}, {-4, 2}, {10, 0}};
    return s;
}

// A flowing ear is never narrower or taller than its resting shape. For example, the plain long
// ear goes from 3 wide and 6 rows to 5 wide and 2 rows. The folded ear ignores flowing and returns
// the same stamp either way.
Stamp ear(EarStyle style, bool fluffy, bool flowing)
{
    switch (style) {
    case EarStyle::pointy:
        if (!fluffy)
            return flowing ? Stamp({1, 2}, {"x..", "xx.", ".xx"})
                           : Stamp({0, 2}, {".x", "xx", "xx"});
        return flowing ? Stamp({1, 2}, {"xx..", "xxx.", ".xxx"})
                       : Stamp({0, 2}, {".x.", "xxx", "xxx"});
    case EarStyle::floppy:
        if (!fluffy)
            return flowing ? Stamp({3, 0}, {"xxxx", ".xxx"})
                           : Stamp({1, 0}, {"xxx", "xxx", "xxx", ".xx"});
        return flowing ? Stamp({4, 0}, {"xxxxx.", "xxxxxx", ".xxxx."})
                       : Stamp({3, 0}, {"..xxx.", ".xxxxx", "xxxxxx", "xxxxxx", "xxxxxx", ".xxxxx", "..xxx."});
    case EarStyle::folded:
        return fluffy ? Stamp({0, 1}, {"xxxx", "xxx."}) : Stamp({0, 1}, {"xxx", "xx."});
    case EarStyle::long_:
        if (!fluffy)
            return flowing ? Stamp({4, 0}, {"xxxxx", "..xxx"})
                           : Stamp({1, 0}, {"xxx", "xxx", "xxx", "xxx", "xxx", ".x."});
        return flowing ? Stamp({6, 0}, {"xxxxxxx", "xxxxxxx", "...xxxx"})
                       : Stamp({2, 0}, {".xxx", "xxxx", "xxxx", "xxxx", "xxxx", "xxxx", "xxxx", "xxxx", ".xx."});
    }
    // Any style the switch does not name ends here as an empty Stamp.
    return {};
}

// Several poses share a picture: a curly tail looks the same at rest and down, and a short tail
// has one shape for rest and wag and another for flow and down. The inner switches have no
// default, so an unnamed pose breaks out to the empty Stamp at the end.
Stamp tail(TailStyle style, TailPose pose)
{
    switch (style) {
    case TailStyle::curly:
        switch (pose) {
        case TailPose::rest:
        case TailPose::down: return Stamp({2, 3}, {".tt.", "t..t", "t..t", ".ttt"});
        case TailPose::wag: return Stamp({2, 4}, {".tt.", "t..t", "t..t", ".tt.", "..t."});
        case TailPose::flow: return Stamp({3, 3}, {".tt.", "t..t", "t..t", ".ttt"});
        }
        break;
    case TailStyle::straight:
        switch (pose) {
        case TailPose::rest: return Stamp({3, 3}, {"t...", "tt..", ".tt.", "..tt"});
        case TailPose::wag: return Stamp({2, 3}, {"t..", "t..", "tt.", ".tt"});
        case TailPose::flow: return Stamp({4, 2}, {"tt...", ".ttt.", "...tt"});
        case TailPose::down: return Stamp({4, 0}, {"...tt", "ttt.."});
        }
        break;
    case TailStyle::short_:
        switch (pose) {
        case TailPose::rest:
        case TailPose::wag: return Stamp({1, 1}, {"t.", "tt"});
        case TailPose::flow:
        case TailPose::down: return Stamp({2, 0}, {"ttt"});
        }
        break;
    case TailStyle::fluffy:
        switch (pose) {
        case TailPose::rest: return Stamp({4, 4}, {".tt..", "tttt.", "tttt.", ".tttt", "..ttt"});
        case TailPose::wag: return Stamp({3, 4}, {".tt.", "tttt", "tttt", ".ttt", ".tt."});
        case TailPose::flow: return Stamp({5, 2}, {".ttt..", "tttttt", ".ttttt"});
        case TailPose::down: return Stamp({4, 1}, {".tttt.", "tttttt"});
        }
        break;
    }
    return {};
}

// The near puff, 7 wide and 6 rows, is larger than the far one, 4 wide and 5 rows.
const Stamp& puffNear()
{
    static const Stamp s({0, 0}, {"..xxxx.", ".xxxxxx", "xxxxxxx", "xxxxxxx", ".xxxxxx", "..xxxx."});
    return s;
}

const Stamp& puffFar()
{
    static const Stamp s({0, 0}, {".xx.", "xxxx", "xxxx", "xxxx", ".xx."});
    return s;
}

// Both sleep letters are four rows tall; the big one is one column wider.
const Stamp& zSmall()
{
    static const Stamp s({0, 0}, {"zzz", "..z", ".z.", "zzz"});
    return s;
}

const Stamp& zBig()
{
    static const Stamp s({0, 0}, {"zzzz", "..z.", ".z..", "zzzz"});
    return s;
}

} // namespace kivo::DogStamps
