#pragma once
// CDoorWindow: a door or window placed in a wall of a story plan (type 18). Its host wall is
// parent 0; it keeps its own copy of a door/window type and generates its geometry at its
// placed width, height and depth. It draws the type's plan lines moved into the wall with an
// optional size annotation, gives the renderer and the section face model its faces, and
// gives its wall the opening that the wall cuts into its plan outline and its 3D faces.
//
// The door's position along the wall is a distance on one of three reference lines of the
// wall (upper face, axis, lower face), measured from the line's start, end or middle; its
// vertices follow from that whenever the wall changes.

#include "architecture/DoorWindowType.h"
#include "geometry/Matrix4.h"
#include "model/DrawObject.h"
#include "platform/LogFont.h"

#include <cstdint>
#include <memory>
#include <string>

class CWall;
class CFaceModel;
class CRenderer;
struct FACE_POLYGON;
struct RENDER_POLYGON;

class CDoorWindow : public CDrawObject {
public:
    // Stored paths are names inside a DIO folder; the field holds 1023 bytes and its NUL.
    static constexpr size_t kMaxPathChars = 1023;
    // The colour field holds this while the door draws itself away.
    static constexpr int32_t kErasingColour = 123456789;
    enum : int32_t { REFERENCE_UPPER = 0, REFERENCE_AXIS = 1, REFERENCE_LOWER = 2 };
    enum : int32_t { FROM_START = 0, FROM_END = 1, FROM_MIDDLE = 2 };
    enum : int { IDS_OUTSIDE_WALL = 20181, IDS_SPLIT_THROUGH_OPENING = 24151 };

    // A new door of the window: named "P" and the window's door/window counter (the counter
    // then counts on), the defaults' values and type. No id yet.
    explicit CDoorWindow(CDrawWnd* window);
    // Reads the record that follows the type code; all or nothing (see ReadFromFile).
    CDoorWindow(ZEL_FILE& file, CDrawWnd* window);
    ~CDoorWindow() override;
    // Null on a damaged record: a short read, a type-present byte other than 0 or 1, a
    // damaged type body, a path over 1023 bytes.
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    // ---- fields ----
    CDoorWindowType* GetDoorType() const { return m_type.get(); }
    void SetDoorType(std::unique_ptr<CDoorWindowType> type) { m_type = std::move(type); }
    bool IsPlacing() const { return m_placing != 0; }
    void SetPlacing(bool on) { m_placing = on ? 1 : 0; }
    double GetWidth() const { return m_width; }
    void SetWidth(double value) { m_width = value; }
    double GetHeight() const { return m_height; }
    void SetHeight(double value) { m_height = value; }
    int32_t GetReference() const { return m_reference; }
    void SetReference(int32_t value) { m_reference = value; }
    double GetDistance() const { return m_distance; }
    void SetDistance(double value) { m_distance = value; }
    int32_t GetMeasuredFrom() const { return m_measuredFrom; }
    void SetMeasuredFrom(int32_t value) { m_measuredFrom = value; }
    const std::string& GetTypePath() const { return m_typePath; }
    // Cut to 1023 bytes.
    void SetTypePath(const std::string& path);
    bool GetThicknessFromWall() const { return m_thicknessFromWall != 0; }
    void SetThicknessFromWall(bool on) { m_thicknessFromWall = on ? 1 : 0; }
    bool GetMirrorAcross() const { return m_mirrorAcross != 0; }
    void SetMirrorAcross(bool on) { m_mirrorAcross = on ? 1 : 0; }
    bool GetMirrorAlong() const { return m_mirrorAlong != 0; }
    void SetMirrorAlong(bool on) { m_mirrorAlong = on ? 1 : 0; }
    bool GetAnnotationOn() const { return m_annotationOn != 0; }
    void SetAnnotationOn(bool on) { m_annotationOn = on ? 1 : 0; }
    int32_t GetAnnotationColour() const { return m_annotationColour; }
    void SetAnnotationColour(int32_t colour) { m_annotationColour = colour; }
    bool GetAnnotationSide() const { return m_annotationSide != 0; }
    void SetAnnotationSide(bool on) { m_annotationSide = on ? 1 : 0; }
    double GetLeaderBack() const { return m_leaderBack; }
    double GetLeaderLength() const { return m_leaderLength; }
    double GetCircleDiameter() const { return m_circleDiameter; }
    void SetLeader(double back, double length, double circle)
    {
        m_leaderBack = back;
        m_leaderLength = length;
        m_circleDiameter = circle;
    }
    const LOGFONT& GetAnnotationFont() const { return m_font; }
    void SetAnnotationFont(const LOGFONT& font) { m_font = font; }
    double GetSizeTextGap() const { return m_sizeTextGap; }
    double GetLetterHeight() const { return m_letterHeight; }
    double GetTextOffset() const { return m_textOffset; }
    void SetTextLayout(double gap, double letterHeight, double offset)
    {
        m_sizeTextGap = gap;
        m_letterHeight = letterHeight;
        m_textOffset = offset;
    }
    // Placed along vertex 0 to vertex 1 instead of the wall (a door outside a story plan):
    // no elevation and no annotation.
    bool IsPlacedByVertices() const { return m_placedByVertices; }
    void SetPlacedByVertices(bool on) { m_placedByVertices = on; }

    // ---- the door's own operations ----
    // The host wall (parent 0), or null.
    CWall* GetHostWall() const;
    // Composes the door's placement onto the matrix (M := M x placement) and returns the
    // host wall; null with the matrix unchanged when there is no wall.
    CWall* GetPlacement(CMatrix4& matrix) const;
    // Start and end of the reference line on the wall.
    void GetReferenceLine(const CWall& wall, POINT2D& start, POINT2D& end) const;
    // Measures the door again on the wall's axis from the start, the end or the middle,
    // whichever its position along the wall suggests (a door just placed).
    void Reanchor();
    // The wall's direction as its ends stand now (its plan angle is refreshed only when its
    // joints are followed).
    static double WallDirection(const CWall& wall);
    // The wall turned its ends round: the same place is now measured from the other end, on
    // the other face, and the symbol turned half round so that it stays where it stood.
    void FollowWallReversal(const CWall& wall);
    // The wall asks for its opening while it builds its faces: holes in both face polygons
    // and the reveal faces.
    void AddOpeningToWallFaces(FACE_POLYGON* left, FACE_POLYGON* right, CFaceModel* model) const;
    void AddOpeningToWallMesh(RENDER_POLYGON* left, RENDER_POLYGON* right,
                              const std::string& texture, int32_t colour,
                              CRenderer* scene) const;
    // Whether the wall leaves this opening out: measured from an end and lying wholly
    // beyond it.
    bool LiesBeyondWallEnd() const;
    // Where the opening lies on its wall's axis, measured from the wall's start: false without
    // a host wall.
    bool GetSpanOnWall(double& from, double& to, double& wallLength) const;
    // Whether an opening from..to on a wall's axis lies between the wall's ends.
    static bool SpanFitsWall(double from, double to, double wallLength);
    // Whether the opening lies between its wall's free faces (true without a host wall).
    bool FitsItsWall() const;
    // Whether the opening would still lie between its wall's ends were the wall's axis this
    // long, the opening keeping its measure from the start, the end or the middle.
    bool FitsWallOfLength(double wallLength) const;
    // An opening that does not lie between its wall's free faces (an older file) is drawn,
    // hatched and cut in 3D only over the part that does: the stretch of the wall's axis it
    // is clipped to, kept a little inside the faces. False when it fits (no clip).
    bool GetClipOnWall(double& from, double& to) const;
    // Tells the user that an opening does not fit between its wall's ends.
    static void ReportOutsideWall();
    // A wall of no length measures nothing (its ends may meet while it is carried far out):
    // its openings are not judged.
    bool FitsItsHost() const override;
    int OutsideHostMessage() const override { return IDS_OUTSIDE_WALL; }
    // The opening's two ends on its reference line, moved inside the wall's ends (an older
    // file may hold an opening wider than its wall); false when none of it lies on the wall.
    bool GetEndsInsideWall(POINT2D& start, POINT2D& end) const;
    // The width and height texts of the annotation ("%d" centimetres).
    static std::string SizeText(double metres);

    // ---- operations of every object ----
    void Disconnect() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void Erase() override;
    void FollowParents() override;
    // A door's place is also how it is measured on its wall.
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void Reconnect() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void AddSectionFaces(CFaceModel* model) override;
    void AddRenderMesh(CRenderer* scene) override;
    bool GetSegment(SEGMENT2D* segment) const override;
    bool GetLine(LINE2D* line) const override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // An empty door of the window, with no name, defaults or type: a copy fills it from its
    // original. It takes no number from the window's counter: a copy is the same opening
    // again (it keeps its original's name), and a copy made for an undo record or an edit
    // that is then dropped must not leave the next new door a number further on.
    struct EMPTY_TAG {};
    CDoorWindow(CDrawWnd* window, EMPTY_TAG);
    void CutWallOutline(CWall& wall);
    void AddPlasterReturn(const CMatrix4& placement, CWall& wall, const POINT2D& corner,
                          double p, int sa, int sb) const;
    void DrawAnnotation();
    void AddSimplifiedSectionFaces(CFaceModel* model);
    // Vertices 0 and 1 where the fields put the door on the wall now.
    void PlaceVertices(const CWall& wall);
    // The vertices in the frame of the wall's axis (start, direction), for telling a door that
    // went with its wall from one moved along it.
    void PlaceInWallFrame(const CWall& wall, double place[4]) const;
    // A door moved on its own: the same reference line and the same end it is measured from,
    // the distance taken from where vertex 0 now lies.
    void MeasureDistanceAgain(const CWall& wall);

    std::unique_ptr<CDoorWindowType> m_type;
    uint8_t m_placing = 0;
    double m_width = 1.5;
    double m_height = 1.0;
    int32_t m_reference = REFERENCE_UPPER;
    double m_distance = 0.5;
    int32_t m_measuredFrom = FROM_START;
    std::string m_typePath;
    uint8_t m_thicknessFromWall = 1;
    uint8_t m_mirrorAcross = 0;
    uint8_t m_mirrorAlong = 0;
    uint8_t m_annotationOn = 1;
    int32_t m_annotationColour = 235;
    uint8_t m_annotationSide = 0;
    double m_leaderBack = 0.6;
    double m_leaderLength = 0.7;
    double m_circleDiameter = 0.3;
    LOGFONT m_font;
    double m_sizeTextGap = 0.1;
    double m_letterHeight = 0.15;
    double m_textOffset = 0.05;
    bool m_placedByVertices = false;
    // Where the last FollowParents put the vertices in the wall's frame (not stored).
    double m_placeOnWall[4] = {0.0, 0.0, 0.0, 0.0};
    bool m_placeKnown = false;
    // The fields were put back as they were (an undo): the next Reconnect keeps them.
    bool m_placeRestored = false;
};

// The name under a DIO folder that a stored type path stands for: a relative name as it is
// ("\" read as "/"), an absolute path cut below its last "DIO" folder; "" when there is none.
std::string DioTypeNameOfPath(const std::string& path);
