#pragma once
// A drawing object whose drawing is a script, for the tests of the devices.

#include "app/MainFrame.h"
#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/Story.h"
#include "structure/Column.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>

#include <functional>
#include <memory>

class CScriptedObject : public CDrawObject {
public:
    using Script = std::function<void(COutputDevice&)>;

    // An object of the type on the window's first layer ("Standart"), with the id, added to
    // the window's set; it draws by running the script on the window's current device.
    static CScriptedObject* Add(CDrawWnd& window, int32_t id, Script script,
                                int32_t type = OBJ_LINE)
    {
        auto* object = new CScriptedObject(&window, std::move(script));
        object->SetType(type);
        object->SetId(id);
        object->SetLayerId(window.GetLayerTable().GetFirst()->GetId());
        window.GetObjects().Add(object);
        return object;
    }

    std::unique_ptr<CDrawObject> Clone() const override
    {
        auto copy = std::make_unique<CScriptedObject>(m_window, m_script);
        CopyBaseTo(*copy);
        return copy;
    }
    void Draw() override
    {
        if (COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr)
            m_script(*device);
    }

    CScriptedObject(CDrawWnd* window, Script script)
        : CDrawObject(window, 0), m_script(std::move(script))
    {
    }

private:
    Script m_script;
};

// Runs the event loop for the time, so that windows show and paint.
inline void ProcessEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Shows the main frame at the size, opens the story's plan window in it and lets it paint for
// the time. Returns the plan's view, or null when the window did not open in this frame.
inline CDrawWndView* OpenStoryOnScreen(CMainFrame& frame, CStory& story, int settleMs,
                                       QSize size = QSize(900, 700))
{
    frame.resize(size);
    frame.show();
    story.OpenWindow(true);
    CDrawWndFrame* drawFrame = frame.FrameOf(*story.GetWindow());
    if (!drawFrame)
        return nullptr;
    ProcessEventsFor(settleMs);
    return drawFrame->View();
}

// A left-button mouse event at a client point of the widget, as the window system sends it.
inline void SendLeftMouse(QWidget* w, QEvent::Type type, const QPoint& at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The window pixel of a drawing point.
inline QPoint ClientPixel(const CDrawWnd& plan, double x, double y)
{
    double px = 0.0, py = 0.0;
    plan.WorldToClient(x, y, &px, &py);
    return QPoint(int(px), int(py));
}

// The pointer moved onto the point, pressed and released there.
inline void LeftClickAt(QWidget* w, const QPoint& at)
{
    SendLeftMouse(w, QEvent::MouseMove, at);
    SendLeftMouse(w, QEvent::MouseButtonPress, at);
    SendLeftMouse(w, QEvent::MouseButtonRelease, at);
    QApplication::processEvents();
}

// The right button pressed and released at a client point of the widget.
inline void RightClickAt(QWidget* w, const QPoint& at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::RightButton) : Qt::NoButton;
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::RightButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    QApplication::processEvents();
}

// Pixels of the colour in the rectangle of the image.
inline int CountColour(const QImage& image, const QRect& area, const QColor& colour)
{
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

// A key pressed and released on the widget, as the window system sends it.
inline void PressKey(QWidget* w, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// With TESSARO_SCREENSHOTS set to a folder the widget is saved there under the name.
inline void SaveScreenshot(QWidget* w, const char* name)
{
    if (const char* folder = std::getenv("TESSARO_SCREENSHOTS"))
        w->grab().save(QString::fromUtf8(folder) + "/" + name);
}

// Pixels of the square of half-side `half` about the point that differ between two pictures.
inline int ChangedAround(const QImage& a, const QImage& b, const QPoint& at, int half)
{
    int n = 0;
    for (int y = at.y() - half; y <= at.y() + half; ++y)
        for (int x = at.x() - half; x <= at.x() + half; ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// Pixels near the segment between two points that differ between two pictures: the squares
// of half-side 6 about 51 points along it.
inline int ChangedAlong(const QImage& a, const QImage& b, QPoint from, QPoint to)
{
    int n = 0;
    for (int i = 0; i <= 50; ++i)
        n += ChangedAround(a, b, from + (to - from) * i / 50, 6);
    return n;
}

// A square column of the side on a joint at the client pixel of the window, brought up to date.
inline CColumn* AddColumnAtPixel(CDrawWnd* plan, QPoint pixel, double side)
{
    POINT2D at{};
    plan->ClientToWorld(pixel.x(), pixel.y(), &at.x, &at.y);
    auto* column = new CColumn(plan);
    column->AssignNewId();
    column->SetOrigin(at);
    plan->GetObjects().Add(column);
    column->ConnectNew();
    column->SetRectangle(side, side, side / 2.0, side / 2.0);
    column->Regenerate();
    column->UpdateExtents();
    return column;
}

// Objects of the type in the window's set.
inline int CountObjectsOfType(const CDrawWnd& plan, int type)
{
    int n = 0;
    for (CDrawObject* o : plan.GetObjects())
        n += o->GetType() == type ? 1 : 0;
    return n;
}
