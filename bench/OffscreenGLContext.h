#pragma once
// An off-screen OpenGL context for the benchmarks that draw: software-rendered into memory of
// its own, current while it lives, so that drawings are timed without a display. The
// benchmarks that use it link the off-screen library first, before the system GL.

#include <GL/osmesa.h>
#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct BENCH_GL_CONTEXT {
    std::vector<uint8_t> pixels;
    OSMesaContext context = nullptr;
    bool current = false;

    // RGBA with a 24-bit depth buffer, width by height pixels.
    BENCH_GL_CONTEXT(int width, int height) : pixels(size_t(width) * size_t(height) * 4)
    {
        context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        current = context && OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_BYTE, width, height);
    }
    ~BENCH_GL_CONTEXT()
    {
        if (context)
            OSMesaDestroyContext(context);
    }
    BENCH_GL_CONTEXT(const BENCH_GL_CONTEXT&) = delete;
    BENCH_GL_CONTEXT& operator=(const BENCH_GL_CONTEXT&) = delete;
};
