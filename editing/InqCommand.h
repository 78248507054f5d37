#pragma once
// CInqCommand: "INQ AREA" measures the area and perimeter of a polygon given point by point
// (closed by a click near its first point or by the right button); "INQ DISTANCE" measures
// the distance, direction and coordinate differences between two points. The answers go to
// an information box; nothing in the drawing changes.

#include "model/Command.h"

#include <vector>

class CInqCommand : public CCommand {
public:
    enum : int32_t { ID_INQ_AREA = 13650, ID_INQ_DISTANCE = 13660, CURSOR_INQ = 24100 };
    enum : int {
        IDS_AREA_POINTS = 22490,
        IDS_AREA_CLOSE = 22500,
        IDS_FIRST_POINT = 21600,
        IDS_SECOND_POINT = 21610,
        IDS_LENGTH = 23590,
        IDS_ANGLE = 23600,
        IDS_DX = 23610,
        IDS_DY = 23620,
        IDS_AREA = 23630,
        IDS_PERIMETER = 23640,
    };
    enum Mode : int32_t { MODE_AREA = 0, MODE_DISTANCE = 1 };

    CInqCommand(CDrawWnd* window, const std::string& name);
    ~CInqCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    bool OnRightButton() override;
    void DrawRubberBand() override;
    void LocalUndo() override;

    Mode GetMode() const { return m_mode; }
    const std::vector<POINT2D>& GetPoints() const { return m_points; }

    // The texts of the boxes, from the string table, numbers printed with "%f" and tidied.
    static std::string DistanceText(const POINT2D& p1, const POINT2D& p2);
    // The polygon is closed here by its first point; empty for fewer than 3 points.
    static std::string AreaText(const std::vector<POINT2D>& points);

private:
    void EraseBand();
    void ShowBand();
    // The command is done; the joint made for the first point goes with it.
    void Finish();
    void DropOwnJoint();

    Mode m_mode = MODE_AREA;
    // Growable: a polygon may have any number of corners.
    std::vector<POINT2D> m_points;
    // The joint the first point made, when there was none there; 0 otherwise.
    int32_t m_ownJointId = 0;
};
