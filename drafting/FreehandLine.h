#pragma once
// CFreehandLine: a polyline recorded from the mouse while the button is held (type 42,
// "Serbest Çizgi"), its points kept as 32-bit floats. Vertex 0 is the first recorded point
// and vertex 1 the last; it has no joints and no line type (always drawn solid). Binary
// record only, no GPD2 block.

#include "model/DrawObject.h"

#include <memory>
#include <vector>

class CFreehandLine : public CDrawObject {
public:
    // A new freehand line without points, with the primitive colour and thickness and draw
    // priority 2; no id yet.
    explicit CFreehandLine(CDrawWnd* window);
    CFreehandLine(ZEL_FILE& file, CDrawWnd* window);
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    // Appends the point, rounded to floats.
    void AppendPoint(double x, double y);
    int GetPointCount() const { return m_pointCount; }
    float PointX(int i) const { return m_xs[size_t(i)]; }
    float PointY(int i) const { return m_ys[size_t(i)]; }
    int32_t GetLineThickness() const { return m_lineThickness; }
    void SetLineThickness(int32_t thickness) { m_lineThickness = thickness; }

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void Move(double dx, double dy, bool flag) override;
    void Rotate(double angle, const POINT2D* centre) override;
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    void DrawPolyline() const;

    std::vector<float> m_xs;
    std::vector<float> m_ys;
    int32_t m_pointCount = 0;
    int32_t m_lineThickness = 1;
};
