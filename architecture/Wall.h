#pragma once
// CWall: the architectural wall of a story plan (type 2), and the architectural slab edge
// (type 43), a wall of no thickness that only marks an edge line. A wall is a straight body
// between vertex 0 and vertex 1 with a thickness, DELTA (how far the left face lies left of
// the axis), a height with level offsets at both ends, optional plaster on both faces, a plan
// hatch, a colour and a texture. Each end hangs on a joint (the vertex is the joint plus the
// end's offset, non-zero only for an end inside a column).
//
// A stored wall always points outside (90.0000091, 270.0000271] degrees: drawn to the left or
// straight down it is reversed, so DELTA and the level offsets always refer to that direction.
//
// The plan geometry is a cache: the outline (edges 0 start, 1 right face, 2 end, 3 left face),
// the plaster segments (edge -1 closes the plaster round a free end), the two face lines and
// the hatch polygons. Regenerate builds the untrimmed body; the joints then mitre the walls
// that meet there (JoinAtNode) and cut what lies inside columns; FinishGeometry builds the
// hatch polygons from the trimmed face lines, leaving out the openings of doors and windows.

#include "geometry/OutlineSegment.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Records.h"
#include "geometry/SmallArray.h"
#include "model/DrawObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNode;

// One plan fill polygon of a wall: six points (left face end, left face start, start joint,
// right face start, right face end, end joint).
struct WALL_FILL_POLYGON {
    POINT2D points[6]{};
};

// A wall's fill polygons. A wall without openings has one, kept inside the wall: a joint's
// edit rebuilds it in every wall it reaches, and a heap block of its own would be one more
// cold line to fetch each time.
class WALL_FILL_POLYGONS : public CSmallArray<WALL_FILL_POLYGON, 1> {
public:
    // A copy as a vector, for code written against one.
    operator std::vector<WALL_FILL_POLYGON>() const { return ToVector(); }
};

// What a joint offers the plaster layout of a wall end. A joint's beam list may hold panels
// (beams of subtype 17), which close the plaster like a column; the beam class answers
// through its registered subtype.
bool IsWallEndFree(const CDrawObject& wall, int end);

class CWall : public CDrawObject {
public:
    static constexpr size_t kMaxTextureChars = 63;
    static constexpr int32_t kNoHatch = 25000;
    static constexpr int32_t kLastHatch = 25061;

    // A new wall (type 2) or slab edge (type 43) of the window with the settings record's
    // values, two vertices at the origin and two empty joint slots; no id yet.
    CWall(CDrawWnd* window, int32_t type);
    // Reads the record that follows the type code. A record that no wall can have (not
    // exactly two vertices and two joint slots, a texture longer than 63 bytes) damages the
    // stream.
    CWall(ZEL_FILE& file, CDrawWnd* window, int32_t type);
    ~CWall() override;
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    // The "WALL" and "ASEDGE" blocks: a new wall with the block's keys, added to the window
    // and attached to its joints. A block without exactly two vertices is passed over.
    static CDrawObject* CreateWallFromGpd(GPD_FILE& file, CDrawWnd* window);
    static CDrawObject* CreateEdgeFromGpd(GPD_FILE& file, CDrawWnd* window);

    // The common keys, then the wall's keys (missing ones 0). False when the block describes
    // no wall (not exactly two vertices).
    bool ReadKeywords(const GPD_FILE& file);

    // ---- fields ----
    double GetWeight() const { return m_weight; }
    void SetWeight(double value) { m_weight = value; }
    double GetPlasterThickness() const { return m_plasterThickness; }
    void SetPlasterThickness(double value) { m_plasterThickness = value; }
    bool HasPlaster() const { return HasFlags2(OBJF2_PLASTER); }
    int32_t GetPlasterColour() const { return m_plasterColour; }
    void SetPlasterColour(int32_t colour) { m_plasterColour = colour; }
    double GetHeight() const { return m_height; }
    void SetHeight(double value) { m_height = value; }
    int32_t GetHatchPattern() const { return m_hatchPattern; }
    // The pattern that is drawn: a number outside 25000-25061 draws as no hatch.
    int32_t GetDrawnHatchPattern() const;
    int32_t GetHatchColour() const { return m_hatchColour; }
    int32_t GetHatchBackground() const { return m_hatchBackground; }
    void SetHatch(int32_t pattern, int32_t colour, int32_t background);
    double GetRequestedDelta() const { return m_requestedDelta; }
    void SetRequestedDelta(double value) { m_requestedDelta = value; }
    const std::string& GetTexture() const { return m_texture; }
    // Cut to 63 bytes.
    void SetTexture(const std::string& name);
    // Level offsets: 0 bottom at the start, 1 top at the start, 2 bottom at the end, 3 top at
    // the end (LEFTELEV1, LEFTELEV2, RIGHTELEV1, RIGHTELEV2).
    double GetLevelOffset(int i) const { return m_levels[i]; }
    void SetLevelOffset(int i, double value) { m_levels[i] = value; }
    // The offset of end 0 or 1 from its joint.
    POINT2D GetEndOffset(int end) const { return m_endOffset[end]; }
    void SetEndOffset(int end, const POINT2D& offset) { m_endOffset[end] = offset; }
    // The joint (one of the wall's two) has just joined the wall with its neighbours there,
    // before and after it in the joint's list (ids): the ends the wall has now are those the
    // neighbours were mitred against.
    void NoteJoinedAt(const CNode& joint, int32_t before, int32_t after);
    // Whether the wall, following its joints as they stand now, gets to the bit the ends it had
    // when the joint last joined it (and keeps its direction): built again, it then meets the
    // neighbours there as they were mitred against it. False when the joint never joined it
    // since it was made, read or copied, when it now hangs on another joint in that slot, or
    // when another joint joined it at other ends since.
    bool MeetsAsJoinedAt(const CNode& joint) const;
    // The same, and its vertices stand on those ends now, so that the wall as built still
    // stands as that join left it on its side; neighbours receives the ids of the members
    // it was joined between there.
    bool StandsAsJoinedAt(const CNode& joint, int32_t neighbours[2]) const;
    const SEGMENT2D& GetLeftFace() const { return m_leftFace; }
    const SEGMENT2D& GetRightFace() const { return m_rightFace; }
    OUTLINE_LIST& GetPlasterSegments() { return m_plaster; }
    const OUTLINE_LIST& GetPlasterSegments() const { return m_plaster; }
    const WALL_FILL_POLYGONS& GetHatchPolygons() const { return m_hatch; }

    // ---- the wall's own operations ----
    // Finds or makes the joint at vertex i minus the end's offset and keeps its id in slot i
    // (without attaching).
    void AttachEndToNode(int i);
    // Reverses a wall that points into (90.0000091, 270.0000271] (vertices, joint slots and
    // end offsets swap; DELTA and the level offsets stay) and sets the plan angle.
    void NormalizeDirection();
    // DELTA from the requested delta for the direction the wall will be stored in.
    void ApplyRequestedDelta();
    double GetMeanHeight() const;
    double GetMeanLength() const;
    // Point 0-5 of the trimmed body (see ObjectFields.h); the farthest end of the searched
    // face in its quarter round the axis midpoint, so that column cuts are followed.
    void GetCornerPoint(int i, POINT2D* point) const;
    // The four corners of the plaster strip outside the right face (side 1) or the left face
    // (any other side).
    std::vector<POINT2D> GetPlasterStripCorners(int side) const;
    // Appends the untrimmed body's outline segments (and, with plaster, the plaster segments
    // first) and sets the face lines.
    void BuildOutline();
    void BuildPlasterOutline();
    // The normalised line of edge 0-3 of the body, or with plaster of the body widened by the
    // plaster thickness on both sides.
    LINE2D GetSideLine(int edge, bool plaster) const;
    // Moves the end of this wall's edge e nearest the joint to the crossing with the other
    // wall's edge f (marking the end free of joins when the face would vanish) and drops this
    // wall's end edge at the joint; with plaster on the plaster segments.
    void JoinAtNode(CWall& other, int32_t e, int32_t f, CNode& node, bool plaster);
    void DrawHatch();
    void DrawPlaster();
    // Brings the wall up to date on its own as a full regeneration of the window would: its
    // outline and that of the walls at its joints rebuilt, the joins and column cuts at all
    // joints of these walls done again, their hatches rebuilt (at a regeneration hold's end).
    void UpdateInPlace();

    // ---- operations of every object ----
    void Disconnect() override;
    void SelectDependents() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    CDrawObject* AddToDrawing(CDrawWnd* window, bool flag) override;
    void FollowNodes() override;
    bool SnapMidpoint(POINT2D* point, bool createNode) override;
    bool SnapEndpoint(POINT2D* point, bool createNode) override;
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void Erase() override;
    void Regenerate() override;
    // The kept box also holds the raw body with its plaster, which a tee's mitre leaves
    // outside the drawn outline, so that a line's look-up of wall bodies can go by kept boxes.
    BOX2D GetSetBox() const override;
    void FinishGeometry() override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void Reconnect() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Rejoin() override;
    void AddSectionFaces(CFaceModel* model) override;
    void AddRenderMesh(CRenderer* scene) override;
    // Splits the wall at the joint; each door or window goes to the part holding its centre.
    // Refused with a message when the joint lies inside an opening.
    CDrawObject* SplitAtNode(CNode* node, bool recordUndo) override;
    // The length of the axis, and how far along it from vertex 0 a point's foot on it lies.
    double GetAxisLength() const;
    double DistanceAlongAxis(const POINT2D& point) const;
    // Whether a split at the point (on the axis) would cut one of the wall's openings.
    bool SplitWouldCutOpening(const POINT2D& at) const;
    bool GetSegment(SEGMENT2D* segment) const override;
    bool GetLine(LINE2D* line) const override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // The body corners c0 left start, c1 right start, c2 right end, c3 left end.
    void BodyCorners(POINT2D corners[4], double width, double delta) const;
    // The body with plaster on both faces, as the inside dimension measures it.
    void PlasteredBodyCorners(POINT2D corners[4]) const;
    // The axis the body's corners are made on, for the ends as they stand now.
    const STRIP_AXIS& Axis() const;
    // The joint of end i found or made at vertex i minus its offset, kept in slot i and
    // attached.
    CNode* ConnectEnd(int i);
    void BuildHatchPolygons();
    // Gives the outline and the plaster lists the wall's own room (once, when it is made).
    void LendOutlineRoom();

    // What a regeneration reads or writes for every wall it rebuilds comes first, next to the
    // fields every object has: a wall that a joint's edit reaches in a large plan is cold, and
    // each of its cache lines counts (a wall starts on a line, see ObjectPool). First what the
    // edit also reads of the walls it does not rebuild (a neighbour's side lines, whether a
    // wall still meets its joints as joined): the plaster thickness, the kept axis, the end
    // offsets and the last joins, 160 bytes on the two and a half lines after the common
    // fields. What only drawing, files and dialogs read comes last.
    double m_plasterThickness = 0.0;
    // The axis kept with the ends it was worked out from (their bits): the joins at a joint
    // ask for the face lines of each wall there again and again between two moves of its
    // ends, and the angle's arc tangent, sine and cosine were most of what a join cost. An
    // end that moves no longer matches, so nothing has to say that the axis is stale. It
    // starts as the axis of the ends a new wall has (all zero), so that no flag is needed.
    mutable STRIP_AXIS m_axis = MakeStripAxis(0.0, 0.0, 0.0, 0.0);
    mutable double m_axisEnds[4]{};
    POINT2D m_endOffset[2]{};
    // The ends the wall had when a joint last joined it whole, and for each joint slot the
    // joint that did so at these ends (id 0: none since the wall was made, or the ends have
    // changed since) with the members it stood between there. A step may move a joint
    // together with the ends of walls it does not name, so the ends that stand now do not
    // tell whether the neighbours at a wall's other joint still meet it as they were
    // mitred; these do. One copy of the ends for both slots keeps the wall small: a join at
    // other ends forgets the other slot's joint.
    double m_joinedEnds[4]{};
    struct JOINED_AT {
        int32_t joint = 0;
        int32_t neighbours[2]{};
    };
    JOINED_AT m_joinedAt[2];
    // Then what only a rebuild of the wall itself touches.
    int32_t m_hatchPattern = kNoHatch;
    // Read by the pass that measures the drawn box after every rebuild.
    int32_t m_plasterColour = 230;
    SEGMENT2D m_leftFace{};
    SEGMENT2D m_rightFace{};
    OUTLINE_LIST m_plaster;
    WALL_FILL_POLYGONS m_hatch;
    // The room the outline and the plaster are built in (see OUTLINE_LIST::Lend): a body of
    // four sides and plaster of six pieces, each piece with room for its carrier. Only what a
    // build fills is touched: the joins note carriers for the two sides alone, so the outline's
    // last two carriers fill a line of their own (the sixteen bytes before the outline's
    // carriers put them there), which a rebuild then never reads or writes.
    static constexpr size_t kOutlineRoom = 4;
    static constexpr size_t kPlasterRoom = 6;
    OUTLINE_SEGMENT m_outlineRoom[kOutlineRoom];
    int32_t m_hatchColour = 3;
    int32_t m_hatchBackground = 7;
    double m_requestedDelta = 0.0;
    SEGMENT2D m_outlineCarrierRoom[kOutlineRoom];
    OUTLINE_SEGMENT m_plasterRoom[kPlasterRoom];
    SEGMENT2D m_plasterCarrierRoom[kPlasterRoom];

    double m_weight = 1300.0;
    double m_height = 2.3;
    std::string m_texture;
    double m_levels[4] = {0.0, 0.0, 0.0, 0.0};
};
