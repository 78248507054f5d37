#pragma once
// Passes over a set of objects or joints that read far into every item (a file save, an
// export). The set's walk fetches ahead the first lines of each item, where the fields every
// item has lie; a pass that goes on to a class's own fields, further into the item, would wait
// for memory once per item. ForEachFetchingAhead asks for those further bytes a few items
// before the body reaches them, and otherwise is the plain walk: the same items in the same
// order. The body must not add items to the walked set or remove any.

#include "geometry/Prefetch.h"

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

// Calls fn(item) for every item of the range (pointers) that keep(item) accepts, in order,
// bytes [FirstByte, EndByte) of each fetched ahead.
template <size_t FirstByte, size_t EndByte, class Range, class Keep, class Fn>
void ForEachFetchingAhead(Range&& range, Keep keep, Fn fn)
{
    constexpr size_t kAhead = 8;
    using Item = std::decay_t<decltype(*std::begin(range))>;
    static_assert(std::is_pointer_v<Item>, "walks sets of pointers");
    Item ring[kAhead];
    size_t count = 0;
    for (Item item : range) {
        if (!keep(item))
            continue;
        FetchBytes<FirstByte, EndByte>(item);
        if (count >= kAhead)
            fn(ring[count % kAhead]);
        ring[count % kAhead] = item;
        ++count;
    }
    for (size_t i = count > kAhead ? count - kAhead : 0; i < count; ++i)
        fn(ring[i % kAhead]);
}

template <size_t FirstByte, size_t EndByte, class Range, class Fn>
void ForEachFetchingAhead(Range&& range, Fn fn)
{
    ForEachFetchingAhead<FirstByte, EndByte>(std::forward<Range>(range),
                                             [](const auto&) { return true; }, fn);
}

// A stage of ForEachAsking: fn(item) runs on the item Distance slots ahead of the walk.
template <size_t Distance, class Fn>
struct AheadStage {
    Fn fn;
};

template <size_t Distance, class Fn>
AheadStage<Distance, Fn> Ahead(Fn fn)
{
    return {fn};
}

// A walk of a set (CTypedObjectSet) in set order that runs body(item) on every item as the
// plain walk does (the body may remove the current item or add items, with the same effect),
// and before each body every stage on the item its distance ahead in the set's arrays (holes
// skip a stage). Stages only ask memory for what later stages and the body will read (an
// item's further bytes, then the items it refers to), so that a pass whose items lie
// scattered in memory finds them in the cache: chains of dependent reads (an object's joint
// ids, the joint set's index, the joint) are spread over several stages, each reading what
// the stage before fetched. A stage must change nothing.
template <class Set, class Body, size_t... Distance, class... Fn>
void ForEachAsking(const Set& set, Body body, AheadStage<Distance, Fn>... stages)
{
    const auto end = set.end();
    for (auto it = set.begin(); it != end; ++it) {
        using Item = decltype(*it);
        // Nothing a stage does moves the arrays: they are read once for every stage.
        const auto lookout = it.LookingAhead();
        (
            [&] {
                if (Item ahead = static_cast<Item>(lookout.Ahead(Distance)))
                    stages.fn(ahead);
            }(),
            ...);
        body(*it);
    }
}
