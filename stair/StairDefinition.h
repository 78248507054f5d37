#pragma once
// A parametric stair: named variables, primary nodes placed by expressions over them and
// secondary nodes derived from primary nodes, with the finish-line methods and the fields
// that the settings give (line types, colours, textures, construction values, profiles).
// A definition is read from a stair template (".twr" text), written back to one, and kept
// in project files in its binary form.
//
// Records point back to their definition (for names and the mirror flag) and refer to each
// other by id, so a definition neither copies nor moves: Copy makes a new one. Look-ups by
// name keep the first record of a name (case-sensitive) and go through an index, as do the
// node look-ups by id.

#include "geometry/Records.h"
#include "stair/StairFace.h"
#include "stair/StairOutline.h"
#include "stair/StairPick.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CStairArea;
class CStairContour;
class CStairLot;
class CStairPrimaryNode;
class CStairRailing;
class CStairSecondaryNode;
class CStairVariable;
class USTAIR_FILE;
class ZEL_FILE;
struct STAIR_PLAN_ARC;
struct STAIR_PLAN_CIRCLE;
struct STAIR_PLAN_LINE;
struct STAIR_PLAN_TEXT;
struct TEXT_ITEM;

// Finish-line methods ("D1METHOD", "D2METHOD").
enum : int32_t { STAIR_FINISH_CONSTANT = 0, STAIR_FINISH_RATIO = 1, STAIR_FINISH_FULL = 2 };

struct STAIR_FINISH_LINE {
    int32_t method = STAIR_FINISH_CONSTANT;
    double par1 = 0.0;
    double par2 = 0.0;
};

class CStairDefinition {
public:
    static constexpr size_t kDescriptionChars = 258;
    static constexpr int kLineTypeCount = 10;
    static constexpr size_t kLineTypeChars = 47;
    static constexpr int kColourCount = 6;
    static constexpr int kTextureCount = 4;
    static constexpr size_t kTextureChars = 15;
    // Texture slots: body, finish, handrail, baluster.
    static constexpr int kBalusterTexture = 3;

    CStairDefinition();
    ~CStairDefinition();
    CStairDefinition(const CStairDefinition&) = delete;
    CStairDefinition& operator=(const CStairDefinition&) = delete;

    // Every field to its default (the settings' stair record), every list empty.
    void Init();

    // Init, then the template file. Never throws; a failure sets the read-error flag (and
    // shows its message): a file over 4 MB, a record that cannot be read, or expressions
    // that cannot be evaluated (a cycle or a chain nested too deep).
    void ReadText(const std::string& path);
    void ReadText(USTAIR_FILE& reader);
    // Asks for a description (24760) and writes the template; false when cancelled or when
    // the file could not be written (20141 shown, the previous file kept).
    bool WriteText(const std::string& path);
    bool WriteText(const std::string& path, const std::string& description);
    // The template text (UTF-8) with the given description.
    std::string FormatText(const std::string& description) const;

    // The binary form. A read either takes the whole definition or fails (the stream
    // damaged, the definition left empty), also when the values read do not evaluate
    // (EvaluateAll).
    bool ReadBinary(ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;

    // A new definition equal to this one (ids, counter and profiles included), caches empty.
    std::unique_ptr<CStairDefinition> Copy() const;
    // Drops every cached value.
    void Reset();

    // ---- look-ups ----
    CStairVariable* FindVariableByName(std::string_view name) const;
    CStairPrimaryNode* FindPrimaryNodeByName(std::string_view name) const;
    CStairPrimaryNode* FindPrimaryNodeById(int32_t id) const;
    CStairSecondaryNode* FindSecondaryNodeByName(std::string_view name) const;
    CStairSecondaryNode* FindSecondaryNodeById(int32_t id) const;
    CStairContour* FindContourByName(std::string_view name) const;
    CStairContour* FindContourById(int32_t id) const;
    CStairLot* FindLotByName(std::string_view name) const;
    CStairLot* FindLotById(int32_t id) const;
    CStairRailing* FindRailingByName(std::string_view name) const;
    CStairRailing* FindRailingById(int32_t id) const;
    CStairArea* FindAreaByName(std::string_view name) const;
    // The value of a name in an expression: a variable, else XOF<node> / YOF<node> of a
    // primary (x unmirrored, with the drag offset) or secondary node. An unknown name shows
    // 24670 and becomes a variable of value 1.0.
    double GetVariableValue(const std::string& name);

    // ---- nodes ----
    // The bare expression values of primary node i modulo the count; 0.0 without nodes.
    double GetPrimaryNodeX(int index);
    double GetPrimaryNodeY(int index);
    // The nearest node (the first of equally near ones); none for an empty list.
    CStairPrimaryNode* FindNearestPrimaryNode(double x, double y);
    CStairSecondaryNode* FindNearestSecondaryNode(double x, double y);
    // Flips the mirror flag; INTOFFSET nodes swap P with Q and R with S.
    void ToggleMirror();

    // ---- records ----
    void AddVariable(std::unique_ptr<CStairVariable> variable);
    void AddPrimaryNode(std::unique_ptr<CStairPrimaryNode> node);
    void AddSecondaryNode(std::unique_ptr<CStairSecondaryNode> node);
    const std::vector<std::unique_ptr<CStairVariable>>& Variables() const { return m_variables; }
    const std::vector<std::unique_ptr<CStairPrimaryNode>>& PrimaryNodes() const { return m_primaryNodes; }
    const std::vector<std::unique_ptr<CStairSecondaryNode>>& SecondaryNodes() const
    {
        return m_secondaryNodes;
    }
    void AddContour(std::unique_ptr<CStairContour> contour);
    void AddLot(std::unique_ptr<CStairLot> lot);
    void AddRailing(std::unique_ptr<CStairRailing> railing);
    void AddArea(std::unique_ptr<CStairArea> area);
    const std::vector<std::unique_ptr<CStairContour>>& Contours() const { return m_contours; }
    const std::vector<std::unique_ptr<CStairLot>>& Lots() const { return m_lots; }
    const std::vector<std::unique_ptr<CStairRailing>>& Railings() const { return m_railings; }
    const std::vector<std::unique_ptr<CStairArea>>& Areas() const { return m_areas; }
    int32_t TakeNextAreaIndex() { return m_nextAreaIndex++; }
    int32_t TakeNextRecordId() { return m_nextRecordId++; }
    int32_t GetNextRecordId() const { return m_nextRecordId; }

    // ---- fields ----
    bool IsMirrored() const { return m_mirrored != 0; }
    void SetMirrored(bool mirrored) { m_mirrored = mirrored ? 1 : 0; }
    const std::string& GetDescription() const { return m_description; }
    bool HasReadError() const { return m_readError != 0; }
    const STAIR_FINISH_LINE& GetFinishLine(int index) const { return m_finish[index]; }
    void SetFinishLine(int index, const STAIR_FINISH_LINE& line) { m_finish[index] = line; }
    double GetAngle() const { return m_angle; }
    double GetOffsetX() const { return m_offsetX; }
    double GetOffsetY() const { return m_offsetY; }
    void SetPlacement(double angle, double offsetX, double offsetY)
    {
        m_angle = angle;
        m_offsetX = offsetX;
        m_offsetY = offsetY;
    }
    const std::string& GetLineType(int index) const { return m_lineTypes[index]; }
    int32_t GetColour(int index) const { return m_colours[index]; }
    void SetColour(int index, int32_t colour) { m_colours[index] = colour; }
    const std::string& GetTexture(int index) const { return m_textures[index]; }
    void SetTexture(int index, std::string name) { m_textures[index] = std::move(name); }
    int32_t GetConstructionMethod() const { return m_constructionMethod; }
    int32_t GetStepNumberLimit() const { return m_stepNumberLimit; }
    bool DrawsSectionLine() const { return m_drawSectionLine != 0; }
    void SetDrawSectionLine(bool draw) { m_drawSectionLine = draw ? 1 : 0; }
    void SetStepNumberLimit(int32_t limit) { m_stepNumberLimit = limit; }
    void SetLineType(int index, const std::string& name) { m_lineTypes[index] = name; }
    double GetThickness() const { return m_thickness; }
    double GetLK1() const { return m_lk1; }
    double GetLK2() const { return m_lk2; }
    void SetThickness(double thickness) { m_thickness = thickness; }
    void SetLK(double lk1, double lk2)
    {
        m_lk1 = lk1;
        m_lk2 = lk2;
    }
    double GetElevation() const { return m_elevation; }
    void SetElevation(double elevation) { m_elevation = elevation; }
    int32_t GetRailingSurfaceCount() const { return m_railingSurfaces; }
    void SetRailingSurfaceCount(int32_t count) { m_railingSurfaces = count; }
    bool IsFaceListFull() const { return m_faces.size() >= kMaxFaces; }
    double GetD(int index) const { return m_d[index]; }
    // The step finishes as the step rules use them: D1 and D2 are 0 with construction methods 2
    // and 3, D3 with method 3.
    double GetD1() const { return m_constructionMethod == 2 || m_constructionMethod == 3 ? 0.0 : m_d[0]; }
    double GetD2() const { return m_constructionMethod == 2 || m_constructionMethod == 3 ? 0.0 : m_d[1]; }
    double GetD3() const { return m_constructionMethod == 3 ? 0.0 : m_d[2]; }
    void SetConstructionMethod(int32_t method) { m_constructionMethod = method; }
    void SetD(int index, double value) { m_d[index] = value; }
    // Replace the profile name and load the profile of that file in the stair folders (an
    // empty profile when there is none).
    void LoadBalusterProfile(const std::string& name);
    void LoadHandrailProfile(const std::string& name);
    const std::string& GetHandrailProfileName() const { return m_handrailName; }
    const std::string& GetBalusterProfileName() const { return m_balusterName; }
    const std::optional<std::vector<POINT2D>>& GetHandrailPoints() const { return m_handrailPoints; }
    const std::optional<std::vector<POINT2D>>& GetBalusterPoints() const { return m_balusterPoints; }
    void SetProfilePoints(std::optional<std::vector<POINT2D>> handrail,
                          std::optional<std::vector<POINT2D>> baluster)
    {
        m_handrailPoints = std::move(handrail);
        m_balusterPoints = std::move(baluster);
    }

    // ---- generated geometry ----
    // A stair's faces stop at this count, whatever its baluster and surface counts.
    static constexpr size_t kMaxFaces = 1000000;
    // The 3D faces, the walking surfaces and the pick records made anew (the caches dropped
    // first when asked); nothing for a definition that failed to read or to evaluate.
    void Regenerate3D(bool reset);
    // The faces and pick segments moved by the offset, then turned by the angle: the last
    // steps of Regenerate3D.
    void TranslateFaces();
    void RotateFaces();
    std::vector<STAIR_FACE>& Faces() { return m_faces; }
    const std::vector<STAIR_FACE>& Faces() const { return m_faces; }
    std::vector<STAIR_PICK_SEGMENT>& PickSegments() { return m_pickSegments; }
    std::vector<STAIR_PICK_FACE>& PickFaces() { return m_pickFaces; }
    std::vector<STAIR_OUTLINE>& Outlines() { return m_outlines; }
    const std::vector<STAIR_OUTLINE>& Outlines() const { return m_outlines; }
    // True the first time an area finds no inner contour: its message is shown once.
    bool TakeInnerContourWarning() { return !std::exchange(m_innerContourWarned, true); }

    // ---- evaluation guard ----
    // Counts nested evaluations; Entered() is false beyond CStairExpression::kMaxNesting.
    class EvaluationGuard {
    public:
        explicit EvaluationGuard(CStairDefinition& definition);
        ~EvaluationGuard() { --m_definition.m_evaluationDepth; }
        EvaluationGuard(const EvaluationGuard&) = delete;
        EvaluationGuard& operator=(const EvaluationGuard&) = delete;
        bool Entered() const { return m_entered; }

    private:
        CStairDefinition& m_definition;
        bool m_entered;
    };
    // A cycle or an over-deep nesting was met (its value taken as 0.0).
    void NoteEvaluationFault() { m_evaluationFault = true; }
    bool HasEvaluationFault() const { return m_evaluationFault; }
    // Evaluates every expression once (from empty caches) and checks every stored number;
    // false on an evaluation fault, which includes a value beyond the model limit or not
    // finite.
    bool EvaluateAll();
    // With reset, EvaluateAll; else whether the values cached since the last one hold.
    bool IsEvaluationSound(bool reset) { return reset ? EvaluateAll() : !m_evaluationFault; }

    // ---- plan ---- (the element records: stair/StairPlanElements.h)
    // The adders take local coordinates. A line-type name "NULL" adds nothing, "CONTINUOUS" a
    // solid element, any other name its record (the table's first when the name is unknown).
    // An element with a coordinate, radius or angle that is not finite is dropped.
    // The line, or while not regenerating only its pieces outside every plan polygon.
    void AddPlanLine(const SEGMENT2D& segment, const std::string& lineType, int32_t colour);
    void AddPlanLineDirect(double x1, double y1, double x2, double y2, int32_t colour,
                           const std::string& lineType);
    // With masking set, as AddPlanLine; else as AddPlanLineDirect.
    void AddPlanLineOpt(double x1, double y1, double x2, double y2, int32_t colour,
                        const std::string& lineType, bool masking);
    // Angles in degrees, counter-clockwise from start to end.
    void AddPlanArc(double cx, double cy, double radius, double start, double end, int32_t colour,
                    const std::string& lineType);
    void AddPlanCircle(double cx, double cy, double radius, int32_t colour, const std::string& lineType);
    // Keeps a copy of the item's text.
    void AddPlanText(const TEXT_ITEM& item, bool fixedAngle);
    // A railing's plan outline: lines added with masking are hidden under it until the plan
    // is rebuilt.
    void AddPlanPolygon(std::vector<POINT2D> points);
    void FreePlan();
    // Rebuilds the plan: break lines and railings of every area, then every area's own plan,
    // then the placement (offset, then angle). Nothing after a read error or an evaluation
    // fault.
    void Regenerate2D(bool reset);
    void TranslatePlan();
    void RotatePlan();
    // Move or turn the finished plan to the new placement without regenerating it.
    void SetAngle(double angle);
    void SetOffset(double x, double y);
    // The box of every plan element; an empty plan leaves it at +1.7e200 / -1.7e200.
    void GetPlanExtents(BOX2D& box) const;
    // Set while an editor or a node drag rebuilds the plan: dashes come out solid and
    // nothing is hidden under railings, so that the preview keeps pace.
    bool IsRegenerating() const { return m_regenerating != 0; }
    void SetRegenerating(bool regenerating) { m_regenerating = regenerating ? 1 : 0; }
    const std::vector<STAIR_PLAN_LINE>& PlanLines() const { return m_planLines; }
    const std::vector<STAIR_PLAN_ARC>& PlanArcs() const { return m_planArcs; }
    const std::vector<STAIR_PLAN_CIRCLE>& PlanCircles() const { return m_planCircles; }
    const std::vector<STAIR_PLAN_TEXT>& PlanTexts() const { return m_planTexts; }
    const std::vector<std::vector<POINT2D>>& PlanPolygons() const { return m_planPolygons; }
    // The box of each plan polygon, in the same order.
    const std::vector<BOX2D>& PlanPolygonBoxes() const { return m_planPolygonBoxes; }
    // The area whose index contour and line-of-travel segments carry.
    CStairArea* FindAreaByIndex(int32_t index) const;

private:
    void ReadSections(USTAIR_FILE& reader);
    void ReadGeneral(USTAIR_FILE& reader);
    void WriteGeneral(std::string& out) const;
    bool ReadBinaryFields(ZEL_FILE& file);
    void ClearRecords();

    uint8_t m_mirrored = 0;
    std::string m_description;
    std::vector<std::unique_ptr<CStairVariable>> m_variables;
    std::vector<std::unique_ptr<CStairPrimaryNode>> m_primaryNodes;
    std::vector<std::unique_ptr<CStairSecondaryNode>> m_secondaryNodes;
    // Name keys are views of the records' own names, which live as long as the records.
    std::unordered_map<std::string_view, size_t> m_variableByName;
    std::unordered_map<std::string_view, size_t> m_primaryByName;
    std::unordered_map<int32_t, size_t> m_primaryById;
    std::unordered_map<std::string_view, size_t> m_secondaryByName;
    std::unordered_map<int32_t, size_t> m_secondaryById;
    std::vector<std::unique_ptr<CStairContour>> m_contours;
    std::vector<std::unique_ptr<CStairLot>> m_lots;
    std::vector<std::unique_ptr<CStairRailing>> m_railings;
    std::vector<std::unique_ptr<CStairArea>> m_areas;
    int32_t m_nextAreaIndex = 0;
    std::vector<STAIR_FACE> m_faces;
    std::vector<STAIR_OUTLINE> m_outlines;
    std::vector<STAIR_PICK_SEGMENT> m_pickSegments;
    std::vector<STAIR_PICK_FACE> m_pickFaces;
    bool m_innerContourWarned = false;
    uint8_t m_readError = 0;
    double m_angle = 0.0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    int32_t m_constructionMethod = 0;
    int32_t m_stepNumberLimit = 200;
    int32_t m_nextRecordId = 1;
    std::array<std::string, kLineTypeCount> m_lineTypes;
    std::array<int32_t, kColourCount> m_colours{};
    std::array<std::string, kTextureCount> m_textures;
    std::array<STAIR_FINISH_LINE, 2> m_finish;
    uint8_t m_drawSectionLine = 1;
    double m_thickness = 0.03;
    double m_lk1 = 0.1;
    double m_lk2 = 0.3;
    double m_elevation = 0.0;
    int32_t m_railingSurfaces = 4;
    std::string m_handrailName;
    std::optional<std::vector<POINT2D>> m_handrailPoints;
    std::string m_balusterName;
    std::optional<std::vector<POINT2D>> m_balusterPoints;
    std::array<double, 3> m_d{0.02, 0.02, 0.02};

    int m_evaluationDepth = 0;
    bool m_evaluationFault = false;

    void RotatePlanBy(double angle);
    void TranslatePlanBy(double x, double y);
    std::vector<STAIR_PLAN_LINE> m_planLines;
    std::vector<STAIR_PLAN_ARC> m_planArcs;
    std::vector<STAIR_PLAN_CIRCLE> m_planCircles;
    std::vector<STAIR_PLAN_TEXT> m_planTexts;
    std::vector<std::vector<POINT2D>> m_planPolygons;
    std::vector<BOX2D> m_planPolygonBoxes;
    uint8_t m_regenerating = 0;
};
