#pragma once
// A drawing object whose drawing is a script, for the tests of the devices.

#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

#include <QApplication>
#include <QElapsedTimer>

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
