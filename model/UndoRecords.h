#pragma once
// The fifteen kinds of undo record. Each keeps what it needs to take its change back and
// make it again, finds its objects and joints by id each time (an object that is gone is
// passed over), and shows its half of its two-part text on the status bar.
//
// Ownership moves with the records: a creation record owns its object while the creation is
// undone; a deletion record owns the deleted objects while the deletion is done; an
// object-edit record owns the objects that are not in the drawing; the layer-change,
// contour and wall-parameter records own the state that is not in force.

#include "geometry/Records.h"
#include "geometry/SmallArray.h"
#include "model/ObjectFields.h"
#include "model/UndoRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDrawObject;
class CDrawWnd;
class CLayerTable;
class CLocalRegeneration;
class CNode;

// Text ids of the kinds.
enum : int {
    IDS_UNDO_LAYER_CHANGE = 131,
    IDS_UNDO_CREATE = 3000,
    IDS_UNDO_DELETE = 3020,
    IDS_UNDO_MOVE = 3040,
    IDS_UNDO_ROTATE = 3060,
    IDS_UNDO_NODE_EDIT = 3080,
    IDS_UNDO_OBJECT_EDIT = 3100,
    IDS_UNDO_END_EDIT = 3120,
    IDS_UNDO_CONTOUR = 3160,
    IDS_UNDO_AXIS_BOUNDARY = 3180,
    IDS_UNDO_WALL_PARAMETERS = 3260,
    IDS_UNDO_ZOOM = 3500,
    IDS_UNDO_CAMERA_MOVE = 4120,
};

// One moved joint of a joint edit: where it went, a copy of it as it was, the first column
// standing on it that turned with it (0 when none) with its plan angle before and after (kept
// as they were: an angle turned back by the same amount may differ in its last bit), and the
// objects locked for editing that it left behind on a joint of their own (the copy does not
// list them).
struct NODE_STATE {
    POINT2D after{0.0, 0.0};
    std::unique_ptr<CNode> before;
    int32_t turnedColumn = 0;
    double columnAngleBefore = 0.0;
    double columnAngleAfter = 0.0;
    std::vector<int32_t> leftBehind;
};
// The objects of the list that stand on another joint at the joint's place, within the joints'
// tolerance (the one they were split off to, or the edited joint that came back beside its old
// place and took them in), come back to the joint; the joints they leave may then hold nothing.
void TakeBackLeftBehind(CDrawWnd& window, CNode& joint, const std::vector<int32_t>& leftBehind);

// The fields of a wall that a parameter edit changes, with the positions of its two joints.
struct WALL_PARAM_SNAPSHOT {
    int32_t wallId = 0;
    POINT2D first{0.0, 0.0};    // the joint of slot 0 (slot 1 when reversed)
    POINT2D second{0.0, 0.0};   // the other one
    double thickness = 0.0;
    double delta = 0.0;
    WALL_PARAMETERS parameters;
    int32_t colour = 0;
    uint8_t plaster = 0;        // stored flag 0x400
    uint8_t reversed = 0;       // the positions are stored in the opposite order of the slots
};
WALL_PARAM_SNAPSHOT MakeWallParamSnapshot(const CDrawObject& wall);

class CCreateUndoRecord : public CUndoRecord {
public:
    // The object is in the drawing.
    CCreateUndoRecord(CDrawObject* object, bool regenerate);
    // Out of line: the held object's class is complete only there.
    ~CCreateUndoRecord() override;
    void Undo() override;
    void Redo() override;
    bool OwnsObject() const { return m_object != nullptr; }

private:
    std::unique_ptr<CDrawObject> m_object;   // while the creation is undone
    int32_t m_objectId = 0;
    int32_t m_typeCode = 0;
    bool m_regenerate = false;
};

class CDeleteUndoRecord : public CUndoRecord {
public:
    // The objects have left the drawing; the record owns them.
    CDeleteUndoRecord(std::vector<std::unique_ptr<CDrawObject>> objects, bool regenerate);
    CDeleteUndoRecord(std::unique_ptr<CDrawObject> object, bool regenerate);
    ~CDeleteUndoRecord() override;
    CDeleteUndoRecord(const CDeleteUndoRecord&) = delete;
    CDeleteUndoRecord& operator=(const CDeleteUndoRecord&) = delete;
    void Undo() override;
    void Redo() override;
    bool IsInDrawing() const { return m_inDrawing; }
    // Objects the record holds now.
    int OwnedCount() const;

private:
    // An object's id, and the object while the record owns it (null while it is in the drawing).
    struct HELD {
        int32_t id;
        CDrawObject* object;
    };
    // Most steps delete one object at a time (a trim or an extension replaces one line): its
    // entry lies inside the record, which then takes no other heap block.
    CSmallArray<HELD, 1> m_held;
    bool m_inDrawing = false;
    bool m_regenerate = false;
};

// What a move or turn changed of one object, as CDrawObject::SavePlace reads it, and the
// joints its ends were on (by slot).
struct OBJECT_PLACE {
    int32_t id = 0;
    std::vector<double> numbers;
    std::vector<int32_t> joints;
};
std::vector<OBJECT_PLACE> SaveObjectPlaces(const std::vector<CDrawObject*>& objects);

// Puts the marks as they were before or after the step, noting each object for the
// regeneration that follows.
void PutTrimMarks(CDrawWnd& window, const std::vector<TRIM_MARKS>& marks, bool after,
                  CLocalRegeneration& around);

// The places of a move or turn's objects before and after it: undo and redo put them back
// bit for bit after moving by the step (a move added up again would not give them back).
// The trim marks the step's joins changed go with the step's last record, as for every
// step (CDrawWnd::NoteTrimMarks).
class CObjectPlaces {
public:
    void Set(std::vector<OBJECT_PLACE> before, std::vector<OBJECT_PLACE> after);
    void Put(CDrawObject& object, bool before) const;
    // The kept places of the objects that are not in ids put back, each object noted and
    // returned: those that followed the moved ones (an opening in a moved wall), which the
    // record must bring up to date after them.
    std::vector<CDrawObject*> PutFollowers(CDrawWnd& window, const CIdArray& ids, bool before,
                                           CLocalRegeneration& around) const;
    // Names to the window the joints the objects' ends were on before or after the step, for
    // the objects to join again (CDrawWnd::JointForEnd).
    void NameJoints(CDrawWnd& window, bool before) const;

private:
    std::vector<OBJECT_PLACE> m_before;
    std::vector<OBJECT_PLACE> m_after;
};

// A joint's place as saved: its position and the two objects whose crossing defines it.
struct JOINT_PLACE {
    int32_t id = 0;
    POINT2D at{0.0, 0.0};
    int32_t objectA = 0;
    int32_t objectB = 0;
};

// The joints and everything they hold, with what follows those objects (openings in walls,
// footings under columns), as they stand: a step that moves joints by a computed amount is
// given back bit for bit from these, where computing the way back is off in the last bits.
struct PLACES_AT_JOINTS {
    std::vector<JOINT_PLACE> joints;
    std::vector<OBJECT_PLACE> objects;
};
PLACES_AT_JOINTS SavePlacesAtJoints(CDrawWnd& window, const std::vector<int32_t>& jointIds);

// Brackets the records of a step that moves joints: the one pushed before them puts the
// places they had back after their undo; the one pushed after them puts the places the step
// left after their redo.
class CPlacesAtJointsUndoRecord : public CUndoRecord {
public:
    CPlacesAtJointsUndoRecord(PLACES_AT_JOINTS places, bool beforeTheStep)
        : m_places(std::move(places)), m_beforeTheStep(beforeTheStep)
    {
    }
    void Undo() override
    {
        if (m_beforeTheStep)
            Put();
    }
    void Redo() override
    {
        if (!m_beforeTheStep)
            Put();
    }

private:
    void Put();
    PLACES_AT_JOINTS m_places;
    bool m_beforeTheStep;
};

class CMoveUndoRecord : public CUndoRecord {
public:
    CMoveUndoRecord(double dx, double dy, CIdArray ids);
    void Undo() override { Apply(-m_dx, -m_dy, true); }
    void Redo() override { Apply(m_dx, m_dy, false); }
    void SetPlaces(std::vector<OBJECT_PLACE> before, std::vector<OBJECT_PLACE> after)
    {
        m_places.Set(std::move(before), std::move(after));
    }

private:
    void Apply(double dx, double dy, bool undo);
    double m_dx;
    double m_dy;
    CIdArray m_ids;
    CObjectPlaces m_places;
};

class CRotateUndoRecord : public CUndoRecord {
public:
    CRotateUndoRecord(double centreX, double centreY, double angle, CIdArray ids);
    void Undo() override { Apply(-m_angle, true); }
    void Redo() override { Apply(m_angle, false); }
    double GetAngle() const { return m_angle; }
    void SetPlaces(std::vector<OBJECT_PLACE> before, std::vector<OBJECT_PLACE> after)
    {
        m_places.Set(std::move(before), std::move(after));
    }

private:
    void Apply(double angle, bool undo);
    double m_angle;
    POINT2D m_centre;
    CIdArray m_ids;
    CObjectPlaces m_places;
};

class CNodeEditUndoRecord : public CUndoRecord {
public:
    CNodeEditUndoRecord(std::vector<NODE_STATE> states);
    ~CNodeEditUndoRecord() override;
    void Undo() override;
    void Redo() override;

private:
    std::vector<NODE_STATE> m_states;
};

class CObjectEditUndoRecord : public CUndoRecord {
public:
    // Copies of the edited objects as they were before the edit (same ids).
    explicit CObjectEditUndoRecord(std::vector<std::unique_ptr<CDrawObject>> copies);
    ~CObjectEditUndoRecord() override;
    void Undo() override;
    void Redo() override;
    // The objects the record holds (not in the drawing).
    const std::vector<std::unique_ptr<CDrawObject>>& GetHeld() const { return m_objects; }

private:
    std::vector<std::unique_ptr<CDrawObject>> m_objects;
};

class CEndEditUndoRecord : public CUndoRecord {
public:
    // One end of a two-ended object moved from 'before' to 'after'; the delta and end offset
    // it had before, and the joint it was on before (0: not known; undo then takes the first
    // joint at the place).
    CEndEditUndoRecord(int32_t objectId, const POINT2D& before, const POINT2D& after,
                       double savedDelta, double savedDx, double savedDy, int32_t beforeJoint = 0);
    void Undo() override;
    void Redo() override;

private:
    // Moves the end from the place to the joint 'toJoint' (0: the first at the place) at
    // the other; returns the joint the end left.
    int32_t MoveEnd(const POINT2D& from, const POINT2D& to, int32_t toJoint);
    int32_t m_beforeJoint = 0;
    int32_t m_afterJoint = 0;
    int32_t m_objectId;
    POINT2D m_before;
    POINT2D m_after;
    double m_savedDelta;
    double m_savedDx;
    double m_savedDy;
};

// Names a step with a text of its own; changes nothing.
class CCaptionUndoRecord : public CUndoRecord {
public:
    explicit CCaptionUndoRecord(int32_t textId);
    void Undo() override;
    void Redo() override;

private:
    int32_t m_textId;
};

// Regenerates the window both ways.
class CRedrawUndoRecord : public CUndoRecord {
public:
    void Undo() override;
    void Redo() override;
};

class CContourUndoRecord : public CUndoRecord {
public:
    // The contour before the change.
    explicit CContourUndoRecord(std::vector<POINT2D> contour);
    void Undo() override;
    void Redo() override;
    const std::vector<POINT2D>& GetHeld() const { return m_contour; }

private:
    std::vector<POINT2D> m_contour;
};

class CAxisBoundaryUndoRecord : public CUndoRecord {
public:
    // The four margins (left, right, top, bottom) before the change.
    explicit CAxisBoundaryUndoRecord(const double* margins);
    void Undo() override;
    void Redo() override;

private:
    std::array<double, 4> m_margins;
};

class CWallParamUndoRecord : public CUndoRecord {
public:
    explicit CWallParamUndoRecord(const WALL_PARAM_SNAPSHOT& snapshot);
    void Undo() override;
    void Redo() override;
    const WALL_PARAM_SNAPSHOT& GetSnapshot() const { return m_snapshot; }

private:
    WALL_PARAM_SNAPSHOT m_snapshot;
};

class CZoomUndoRecord : public CUndoRecord {
public:
    // With zoomBack the undo zooms to the rectangle and the redo steps back; without it the
    // other way round.
    CZoomUndoRecord(const double* rectangle, bool zoomBack);
    void Undo() override;
    void Redo() override;

private:
    std::array<double, 4> m_rect;
    bool m_zoomBack;
};

class CCameraMoveUndoRecord : public CUndoRecord {
public:
    // The camera's position and plan angle before the move.
    CCameraMoveUndoRecord(const CDrawObject& camera, const POINT3D& point, double first,
                          double planAngle, double third);
    void Undo() override { Exchange(true); }
    void Redo() override { Exchange(false); }

private:
    void Exchange(bool undo);
    int32_t m_cameraId;
    CAMERA_POSITION m_position;
    double m_planAngle;
};

class CLayerChangeUndoRecord : public CUndoRecord {
public:
    // The table before the change.
    explicit CLayerChangeUndoRecord(std::unique_ptr<CLayerTable> table);
    ~CLayerChangeUndoRecord() override;
    void Undo() override { Exchange(true); }
    void Redo() override { Exchange(false); }
    const CLayerTable* GetHeld() const { return m_table.get(); }

private:
    void Exchange(bool undo);
    std::unique_ptr<CLayerTable> m_table;
};
