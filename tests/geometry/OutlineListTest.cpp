#include "geometry/OutlineSegment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

// What a list must hold: its pieces and, for each piece with a carrier, that carrier.
struct MODEL {
    std::vector<OUTLINE_SEGMENT> pieces;
    std::vector<SEGMENT2D> carriers;
    // The most pieces and carriers the list has held: a list lent room keeps its values there
    // while these fit.
    size_t mostPieces = 0;
    size_t mostCarriers = 0;

    void Grew()
    {
        mostPieces = std::max(mostPieces, pieces.size());
        mostCarriers = std::max(mostCarriers, carriers.size());
    }
};

// A holder with room of its own for a list, as a wall has; room of no size lends nothing.
struct HOLDER {
    std::array<OUTLINE_SEGMENT, 6> pieceRoom{};
    std::array<SEGMENT2D, 6> carrierRoom{};
    size_t pieces = 0;
    size_t carriers = 0;
    OUTLINE_LIST list;
};

bool SameSegment(const SEGMENT2D& a, const SEGMENT2D& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectMatches(const HOLDER& holder, const MODEL& model)
{
    const OUTLINE_LIST& list = holder.list;
    ASSERT_EQ(list.size(), model.pieces.size());
    ASSERT_EQ(list.empty(), model.pieces.empty());
    for (size_t i = 0; i < list.size(); ++i) {
        const OUTLINE_SEGMENT& piece = list[i];
        const OUTLINE_SEGMENT& expected = model.pieces[i];
        EXPECT_TRUE(SameSegment(piece.segment, expected.segment)) << i;
        EXPECT_EQ(piece.edge, expected.edge) << i;
        EXPECT_EQ(piece.visible, expected.visible) << i;
        ASSERT_EQ(piece.carrier, expected.carrier) << i;
        const SEGMENT2D& carrier =
            expected.carrier != 0 ? model.carriers[expected.carrier - 1] : expected.segment;
        EXPECT_TRUE(SameSegment(list.CarrierOf(piece), carrier)) << i;
    }
    if (holder.pieces > 0 && model.mostPieces <= holder.pieces && !list.empty()) {
        EXPECT_GE(list.data(), holder.pieceRoom.data());
        EXPECT_LE(list.data() + list.size(), holder.pieceRoom.data() + holder.pieces);
    }
    if (holder.carriers > 0 && model.mostCarriers <= holder.carriers) {
        for (const OUTLINE_SEGMENT& piece : list)
            if (piece.carrier != 0) {
                const SEGMENT2D* carrier = &list.CarrierOf(piece);
                EXPECT_GE(carrier, holder.carrierRoom.data());
                EXPECT_LT(carrier, holder.carrierRoom.data() + holder.carriers);
            }
    }
}

} // namespace

// Lists lent room by their holder and lists of their own, edited, noted, copied, moved,
// swapped and replaced by turns in a seeded random sequence, hold the same pieces and
// carriers as plain vectors edited alike; a list lent room keeps its values in the room while
// they fit there, and moves to a heap block of its own when they do not.
TEST(OutlineList, LentRoomAndOwnBlocksHoldWhatVectorsHold)
{
    std::mt19937 random(2027);
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };
    auto coordinate = [&] { return double(std::uniform_int_distribution<int>(-50, 50)(random)) / 4.0; };
    auto piece = [&] {
        OUTLINE_SEGMENT p;
        p.segment = {{coordinate(), coordinate()}, {coordinate(), coordinate()}};
        p.edge = int32_t(pick(5)) - 1;
        p.visible = uint32_t(pick(2));
        return p;
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        constexpr size_t kLists = 4;
        std::vector<HOLDER> holders(kLists);
        std::vector<MODEL> models(kLists);
        for (size_t k = 0; k < kLists; ++k) {
            holders[k].pieces = pick(7);
            holders[k].carriers = pick(7);
            if (pick(3) == 0) {
                // Lent after it already holds pieces, as room taken later would be.
                const size_t n = pick(5);
                for (size_t i = 0; i < n; ++i) {
                    models[k].pieces.push_back(piece());
                    holders[k].list.push_back(models[k].pieces.back());
                }
                models[k].Grew();
            }
            holders[k].list.Lend(holders[k].pieceRoom.data(), holders[k].pieces,
                                 holders[k].carrierRoom.data(), holders[k].carriers);
            // Values that did not fit are not moved into the room: the room then counts as
            // outgrown.
            if (models[k].pieces.size() > holders[k].pieces)
                models[k].mostPieces = ~size_t(0);
        }
        for (int step = 0; step < 300; ++step) {
            const size_t k = pick(kLists);
            const size_t j = pick(kLists);
            OUTLINE_LIST& list = holders[k].list;
            MODEL& model = models[k];
            const size_t n = model.pieces.size();
            switch (pick(12)) {
            case 0:
            case 1: {
                const OUTLINE_SEGMENT p = piece();
                list.push_back(p);
                model.pieces.push_back(p);
                break;
            }
            case 2: {
                // An element of the list itself, which may lie in the room that grows.
                if (n == 0)
                    break;
                const size_t i = pick(n);
                list.push_back(list[i]);
                model.pieces.push_back(model.pieces[i]);
                break;
            }
            case 3: {
                const size_t at = pick(n + 1);
                const OUTLINE_SEGMENT p = piece();
                list.insert(list.begin() + at, p);
                model.pieces.insert(model.pieces.begin() + std::ptrdiff_t(at), p);
                break;
            }
            case 4: {
                if (n == 0)
                    break;
                const size_t from = pick(n);
                const size_t to = from + pick(n - from + 1);
                list.erase(list.begin() + from, list.begin() + to);
                model.pieces.erase(model.pieces.begin() + std::ptrdiff_t(from),
                                   model.pieces.begin() + std::ptrdiff_t(to));
                break;
            }
            case 5: {
                const int32_t edge = int32_t(pick(5)) - 1;
                auto hit = [edge](const OUTLINE_SEGMENT& p) { return p.edge == edge; };
                const size_t dropped = list.EraseIf(hit);
                EXPECT_EQ(dropped, size_t(std::erase_if(model.pieces, hit)));
                break;
            }
            case 6:
            case 7: {
                // A piece noted, then one of its ends moved, as a join does.
                if (n == 0)
                    break;
                const size_t i = pick(n);
                list.NoteCarrier(list[i]);
                OUTLINE_SEGMENT& p = model.pieces[i];
                const SEGMENT2D& s = p.segment;
                if (p.carrier == 0 && !(s.start.x == s.end.x && s.start.y == s.end.y)) {
                    model.carriers.push_back(s);
                    p.carrier = uint32_t(model.carriers.size());
                }
                const POINT2D end{coordinate(), coordinate()};
                list[i].segment.end = end;
                p.segment.end = end;
                break;
            }
            case 8:
                list.clear();
                model.pieces.clear();
                model.carriers.clear();
                break;
            case 9:
                if (j == k)
                    break;
                if (pick(2) == 0) {
                    list = holders[j].list;
                } else {
                    OUTLINE_LIST copy(holders[j].list);
                    list = std::move(copy);
                }
                model.pieces = models[j].pieces;
                model.carriers = models[j].carriers;
                break;
            case 10:
                if (j == k)
                    break;
                if (pick(2) == 0) {
                    list = std::move(holders[j].list);
                } else {
                    list.swap(holders[j].list);
                    std::swap(model.pieces, models[j].pieces);
                    std::swap(model.carriers, models[j].carriers);
                    models[j].Grew();
                    break;
                }
                model.pieces = std::move(models[j].pieces);
                model.carriers = std::move(models[j].carriers);
                models[j].pieces.clear();
                models[j].carriers.clear();
                break;
            default: {
                // Pieces put in place of the list's own, their carrier numbers kept.
                std::vector<OUTLINE_SEGMENT> kept;
                for (const OUTLINE_SEGMENT& p : model.pieces)
                    if (pick(3) != 0) {
                        kept.push_back(p);
                        if (pick(4) == 0)
                            kept.push_back(p);
                    }
                std::vector<OUTLINE_SEGMENT> copy = kept;
                list.ReplacePieces(copy);
                model.pieces = kept;
                break;
            }
            }
            model.Grew();
            for (size_t m = 0; m < kLists; ++m) {
                SCOPED_TRACE(m);
                ExpectMatches(holders[m], models[m]);
            }
            if (HasFatalFailure())
                return;
        }
    }
}
