#pragma once
// CStairProfilePreview: the owner-drawn pictures of the stair editor: the plan the definition
// generated (parameters page), and its handrail and baluster profiles (railing page). Each
// shows what the definition holds when it is drawn; the sheet invalidates it after a tick.

#include <QWidget>

class CStairDefinition;
class QPainter;

class CStairProfilePreview : public QWidget {
    Q_OBJECT
public:
    enum Variant : int { PLAN = 1, HANDRAIL = 2, BALUSTER = 3 };

    explicit CStairProfilePreview(Variant variant, QWidget* parent = nullptr);

    void SetDefinition(CStairDefinition* definition);
    CStairDefinition* GetDefinition() const { return m_definition; }
    Variant GetVariant() const { return m_variant; }

    // The picture on a surface of width x height pixels. Nothing to show (no definition, an
    // empty plan, no profile or one without extent) leaves the white field and the frame.
    void Paint(QPainter& painter, int width, int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintPlan(QPainter& painter, int width, int height) const;
    void PaintProfile(QPainter& painter, int width, int height) const;

    Variant m_variant;
    CStairDefinition* m_definition = nullptr;
};

// The map from drawing units to pixels that fits a box of the given extent into a surface:
// the smaller of the two ratios times the factor, the box centre 3 pixels right and down of
// the surface centre. An extent of zero in one direction takes the other's ratio; none in
// both, or a box that is empty, gives no map (valid false).
struct STAIR_PREVIEW_MAP {
    bool valid = false;
    double scale = 0.0;
    double left = 0.0;   // x' = scale * x + left
    double top = 0.0;    // y' = height - scale * y - top
    int height = 0;

    double X(double x) const { return scale * x + left; }
    double Y(double y) const { return height - scale * y - top; }
};
STAIR_PREVIEW_MAP StairPreviewMap(double xmin, double ymin, double xmax, double ymax, int width, int height,
                                  double factor);
