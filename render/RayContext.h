#pragma once
// What one ray of the ray tracer carries while it is traced: its colour, the surface colour
// at its hit, and per light the polygon that last blocked that light. Each tracing thread has
// its own, so the renderer's scene stays read-only while rows are traced in parallel.

#include <cstdint>
#include <vector>

struct RENDER_POLYGON;

struct RAY_CONTEXT {
    double colour[3] = {0.0, 0.0, 0.0};
    double base[3] = {0.0, 0.0, 0.0};
    // Per light: the last blocker, the index of its group (-1 none) and, found by the
    // index, its test record (-1 none).
    struct BLOCKER {
        const RENDER_POLYGON* polygon = nullptr;
        int32_t group = -1;
        int32_t item = -1;
    };
    std::vector<BLOCKER> blockers;
    // Scratch of the accelerated search.
    std::vector<int32_t> candidates;
    std::vector<int32_t> stack;
};

// What a primary ray met, taken in scene order: the nearest opaque polygon so far, and the
// see-through ones crossed, which tint the ray blue when they lie before it.
struct RAY_PRIMARY_HIT {
    static constexpr double kNoHit = 1.5e200;

    double best = kNoHit;
    const RENDER_POLYGON* hit = nullptr;
    bool crossed = false;
    double crossing = 0.0;
    double tint = 0.0;

    void TakeOpaque(double t, const RENDER_POLYGON* polygon)
    {
        best = t;
        hit = polygon;
    }
    void TakePane(double t)
    {
        crossed = true;
        crossing = t;
        tint += tint == 0.0 ? 65.0 : 10.0;
    }
};
