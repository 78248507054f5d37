#pragma once
// CScaleCommand: "SCALE DISTANCE" and "SCALE REFERANCE" replace the selected drafting objects by
// copies scaled about a base point. The factor is the cursor's distance from the base point,
// previewed live, or the quotient of two typed lengths, applied at once.

#include "editing/CopyTransformCommand.h"

class CScaleCommand : public CCopyTransformCommand {
public:
    enum : int32_t {
        ID_SCALE_DISTANCE = 13760,
        ID_SCALE_REFERENCE = 13770,
        TOOLBAR_SCALE = 15112,
        CURSOR_SELECT = 24450,
        CURSOR_POINT = 24100,
        CAPTION_SCALE = 3820,
    };
    enum : int {
        IDS_SELECT = 23790,
        IDS_BASE = 23800,
        IDS_REFERENCE_LENGTH = 23810,
        IDS_NEW_LENGTH = 23820,
        IDS_ZERO_FACTOR = 20330,
    };
    // A factor not above this would collapse the copies to the base point.
    static constexpr double kMinFactor = 1e-7;

    CScaleCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void ObjectsSelected() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;

    bool IsReferenceMode() const { return m_referenceMode; }
    double GetFactor() const { return m_factor; }
    // The copy becomes the source scaled by the factor about the base point.
    static void ScaleCopy(const CDrawObject& source, CDrawObject& copy, const POINT2D& base, double factor);

protected:
    void FinishCopy(const CDrawObject& source, CDrawObject& copy) override;

private:
    void RecomputeCopies();
    // A typed length, 1 when cancelled or not above the minimum.
    static double AskLength(int promptId);

    bool m_referenceMode = false;
    double m_factor = 1.0;
};
