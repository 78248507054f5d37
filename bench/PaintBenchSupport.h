#pragma once
// A drawing window with its own window device and backing image, painted as the screen
// paints it: what the painting benchmarks fill and repaint.

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "view/WindowDevice.h"

#include <QImage>
#include <QPainter>

#include <memory>

struct PAINTED_WINDOW {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 960;

    CProject project;
    std::unique_ptr<CDrawWnd> window;

    // An empty plan of the client size without its grid, the project current.
    PAINTED_WINDOW()
    {
        SetCurrentProject(&project);
        window = std::make_unique<CDrawWnd>(nullptr, 0, "plan");
        window->SetClientSize(kWidth, kHeight);
        window->SetGridShown(false);
    }
    ~PAINTED_WINDOW()
    {
        window.reset();
        SetCurrentProject(nullptr);
    }
    PAINTED_WINDOW(const PAINTED_WINDOW&) = delete;
    PAINTED_WINDOW& operator=(const PAINTED_WINDOW&) = delete;

    // After filling: the extents, the view on the rectangle and the backing image made.
    void ShowRect(double x0, double y0, double x1, double y1)
    {
        window->UpdateExtents();
        window->SetViewRect(x0, y0, x1, y1);
        Device().EnsureImage();
    }
    CWindowDevice& Device() { return *dynamic_cast<CWindowDevice*>(window->GetOwnDevice()); }
    // What a full repaint does: background, then the plan through a screen device.
    void FullRepaint()
    {
        QImage& image = Device().Image();
        image.fill(Qt::white);
        QPainter painter(&image);
        CScreenDevice screen(window.get(), &painter);
        window->OnPaint(screen);
    }
};
