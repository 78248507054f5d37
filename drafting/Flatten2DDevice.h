#pragma once
// CFlatten2DDevice: a device that turns whatever is drawn through it into plain 2D objects
// (lines, circles, arcs, texts, hatches) in a target window: a wall with its plaster, a
// dimension chain, a column with its label become the line work and texts they show, as
// objects that know nothing of the model. Lines, circles and arcs take the pen colour and, for
// the line-type operations, the current line type's name; every object made takes the
// device's draw priority and the target's layer of the name of the layer the source object
// drew on.

#include "model/OutputDevice.h"

#include <vector>

class CDrawObject;

class CFlatten2DDevice : public COutputDevice {
public:
    // owner: the window whose objects draw; target: the window that receives the objects
    // (may be the same window).
    CFlatten2DDevice(CDrawWnd* owner, CDrawWnd* target);

    CDrawWnd* GetTarget() const { return m_target; }
    CDrawWnd* GetFlattenTarget() override { return m_target; }
    // Given to every object made; set to each source object's priority before it renders.
    int32_t GetDrawPriority() const { return m_drawPriority; }
    void SetDrawPriority(int32_t priority) { m_drawPriority = priority; }
    // While set, every object made is also listed in the created objects (not owned: they
    // belong to the target window).
    bool IsCollecting() const { return m_collect; }
    void SetCollecting(bool on) { m_collect = on; }
    const std::vector<CDrawObject*>& GetCreatedObjects() const { return m_created; }
    // An object the drawn object put into the target itself (a block's own objects, which keep
    // their priority and layer): listed with the created objects while collecting, so that the
    // step that made them can take them back.
    void NoteMadeInTarget(CDrawObject* object)
    {
        if (m_collect && object)
            m_created.push_back(object);
    }

    void DrawSolidLine(double x1, double y1, double x2, double y2) override;
    void DrawSolidCircle(double cx, double cy, double radius) override;
    void DrawSolidArc(double cx, double cy, double radius, double startAngle,
                      double endAngle) override;
    void DrawFace(const FACE3D* face, double dx, double dy) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawCircle(double cx, double cy, double radius) override;
    void DrawArc(double cx, double cy, double radius, double startAngle, double endAngle) override;
    void DrawText(TEXT_ITEM* item) override;
    void DrawHatchXY(const double* x, const double* y, int n, int32_t pattern, int32_t colour,
                     int32_t style) override;
    void DrawHatchPoints(const POINT2D* points, int n, int32_t pattern, int32_t colour,
                         int32_t style) override;

private:
    // The name of the current line type ("CONTINUOUS" without one).
    std::string LineTypeName() const;
    void MakeLine(const std::string& lineType, double x1, double y1, double x2, double y2);
    // Priority, layer and the collect list for an object just made (null: none made).
    void SetUp(CDrawObject* object);

    CDrawWnd* m_target;
    std::vector<CDrawObject*> m_created;
    int32_t m_drawPriority = 0;
    bool m_collect = false;
};
