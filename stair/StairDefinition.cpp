/*
 * Holds the records of one stair, fills its fields from the settings' defaults, copies it and
 * checks its numbers. Variables and nodes are also entered in maps that store list positions,
 * while the other records are found by scanning. Expressions come back through GetVariableValue,
 * which reads variables and node coordinates and may append a variable. Reset empties the caches
 * and the fault flag; EvaluateAll then fills the caches again and collects faults in that one
 * flag.
 */
#include "stair/StairDefinition.h"

#include "model/ModelLimit.h"
#include "model/Settings.h"
#include "stair/Profile2D.h"
#include "stair/StairArea.h"
#include "stair/StairContour.h"
#include "stair/StairLot.h"
#include "stair/StairPlanElements.h"
#include "stair/StairRailing.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "stair/StairExpression.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StairSecondaryNode.h"
#include "stair/StairVariable.h"
#include "stair/UstairFile.h"
#include "utilities/MessageBoxes.h"

#include <limits>

CStairDefinition::CStairDefinition()
{
    Init();
}

// Defaulted here rather than in the header, since destroying the record lists needs the complete
// record types that the header only forward-declares.
CStairDefinition::~CStairDefinition() = default;

// The maps hold positions in the lists and views of the records' names, so lists and maps must be
// emptied together; a leftover entry would refer to a record that is gone.
void CStairDefinition::ClearRecords()
{
    m_variables.clear();
    m_primaryNodes.clear();
    m_secondaryNodes.clear();
    m_variableByName.clear();
    m_primaryByName.clear();
    m_primaryById.clear();
    m_secondaryByName.clear();
    m_secondaryById.clear();
    m_areas.clear();
    m_railings.clear();
    m_lots.clear();
    m_contours.clear();
    m_nextAreaIndex = 0;
    m_faces.clear();
    m_outlines.clear();
    m_pickSegments.clear();
    m_pickFaces.clear();
    m_innerContourWarned = false;
}

void CStairDefinition::Init()
{
    ClearRecords();
    const CRawRecord stair = TheSettings().Record(STAIR_DEFAULTS);
    m_mirrored = 0;
    m_description = "XXX";
    m_readError = 0;
    m_angle = m_offsetX = m_offsetY = 0.0;
    m_constructionMethod = stair.GetInt(StairField::ConstructionMethod);
    m_stepNumberLimit = stair.GetInt(StairField::StepNumberLimit);
    m_nextRecordId = 1;
    for (int i = 0; i < kLineTypeCount; ++i)
        m_lineTypes[i] = stair.GetText(StairField::LineTypes + i * StairField::LineTypeSize,
                                       StairField::LineTypeSize);
    for (int i = 0; i < kColourCount; ++i)
        m_colours[i] = stair.GetInt(StairField::Colours + i * StairField::ColourStep);
    // The settings' texture fields are wider than the definition's.
    for (int i = 0; i < kTextureCount; ++i)
        m_textures[i] = Utf8Truncate(stair.GetText(StairField::Textures + i * StairField::TextureSize,
                                                   StairField::TextureSize),
                                     kTextureChars);
    m_finish = {};
    m_drawSectionLine = stair.GetByte(StairField::DrawSectionLine);
    m_thickness = stair.GetDouble(StairField::Thickness);
    m_lk1 = stair.GetDouble(StairField::LK1);
    m_lk2 = stair.GetDouble(StairField::LK2);
    m_elevation = stair.GetDouble(StairField::Elevation);
    m_railingSurfaces = stair.GetInt(StairField::RailingSurfaces);
    m_handrailName = stair.GetText(StairField::HandrailProfile, StairField::ProfileSize);
    m_balusterName = stair.GetText(StairField::BalusterProfile, StairField::ProfileSize);
    // Leaves the points without a value, which differs from the empty list that the Load methods
    // store when the file is not found.
    m_handrailPoints.reset();
    m_balusterPoints.reset();
    m_d = {stair.GetDouble(StairField::D1), stair.GetDouble(StairField::D2),
           stair.GetDouble(StairField::D3)};
    m_evaluationDepth = 0;
    m_evaluationFault = false;
}

// The constructor first gives the new object the settings' defaults, then the records and fields
// follow. Each record is copied with the new definition as its owner. Adding them in list order
// rebuilds the maps with the same positions, so of two nodes with one name the same one is found.
// Faces, plan elements and the evaluation fault are not carried over.
std::unique_ptr<CStairDefinition> CStairDefinition::Copy() const
{
    auto copy = std::make_unique<CStairDefinition>();
    CStairDefinition& c = *copy;
    for (const auto& v : m_variables)
        c.AddVariable(v->Copy(c));
    for (const auto& n : m_primaryNodes)
        c.AddPrimaryNode(n->Copy(c));
    for (const auto& n : m_secondaryNodes)
        c.AddSecondaryNode(n->Copy(c));
    for (const auto& contour : m_contours)
        c.AddContour(contour->Copy(c));
    for (const auto& lot : m_lots)
        c.AddLot(lot->Copy(c));
    for (const auto& railing : m_railings)
        c.AddRailing(railing->Copy(c));
    for (const auto& area : m_areas)
        c.AddArea(area->Clone(c));
    // Set after the records are copied, so that the counter matches the source whatever the Clone
    // calls did to it.
    c.m_nextAreaIndex = m_nextAreaIndex;
    c.m_mirrored = m_mirrored;
    c.m_description = m_description;
    c.m_readError = m_readError;
    c.m_angle = m_angle;
    c.m_offsetX = m_offsetX;
    c.m_offsetY = m_offsetY;
    c.m_constructionMethod = m_constructionMethod;
    c.m_stepNumberLimit = m_stepNumberLimit;
    c.m_nextRecordId = m_nextRecordId;
    c.m_lineTypes = m_lineTypes;
    c.m_colours = m_colours;
    c.m_textures = m_textures;
    c.m_finish = m_finish;
    c.m_drawSectionLine = m_drawSectionLine;
    c.m_thickness = m_thickness;
    c.m_lk1 = m_lk1;
    c.m_lk2 = m_lk2;
    c.m_elevation = m_elevation;
    c.m_railingSurfaces = m_railingSurfaces;
    c.m_handrailName = m_handrailName;
    c.m_balusterName = m_balusterName;
    c.m_handrailPoints = m_handrailPoints;
    c.m_balusterPoints = m_balusterPoints;
    c.m_d = m_d;
    return copy;
}

// Variables and contours are not visited. Clearing the fault belongs here: without it one bad
// evaluation would make each later EvaluateAll return false.
void CStairDefinition::Reset()
{
    for (const auto& n : m_primaryNodes)
        n->Reset();
    for (const auto& n : m_secondaryNodes)
        n->Reset();
    for (const auto& lot : m_lots)
        lot->Reset();
    for (const auto& railing : m_railings)
        railing->Reset();
    for (const auto& area : m_areas)
        area->Reset();
    m_evaluationFault = false;
}

// Does not stop at the first fault; the rest is still evaluated. The flag stays set after a
// failure, so IsEvaluationSound(false) keeps answering false until Reset or Init clears it.
bool CStairDefinition::EvaluateAll()
{
    Reset();
    // Every number enters the plan and the faces through here: one beyond the model limit or
    // not finite is a fault like a cycle, whether a template, a project, a profile file or the
    // editor gave it. Expression results are checked as they are evaluated.
    const auto hold = [this](double value) {
        if (!IsWithinModelLimit(value))
            NoteEvaluationFault();
    };
    // Kept apart from the evaluations below: an unknown name in an expression makes
    // GetVariableValue append to m_variables, which could invalidate the iterators of a loop over
    // that list.
    for (const auto& v : m_variables)
        hold(v->GetStoredValue());
    for (const double value : {m_thickness, m_lk1, m_lk2, m_elevation, m_d[0], m_d[1], m_d[2],
                               m_finish[0].par1, m_finish[0].par2, m_finish[1].par1, m_finish[1].par2,
                               m_offsetX, m_offsetY, m_angle})
        hold(value);
    for (const auto* points : {&m_handrailPoints, &m_balusterPoints})
        if (*points)
            for (const POINT2D& p : **points) {
                hold(p.x);
                hold(p.y);
            }
    for (const auto& area : m_areas)
        if (!area->HoldsModelLimit())
            NoteEvaluationFault();
    for (const auto& railing : m_railings)
        for (const auto& line : railing->Lines())
            for (const double offset : line->GetBalusterOffsets())
                hold(offset);
    for (const auto& n : m_primaryNodes) {
        hold(n->GetX(true));
        hold(n->GetY());
    }
    for (const auto& n : m_secondaryNodes) {
        hold(n->GetX());
        hold(n->GetY());
        n->EvaluateExpressions();
    }
    // The results are dropped from here on; the calls are made to evaluate the expressions, fill
    // the caches and let a fault raise the flag.
    for (const auto& lot : m_lots) {
        lot->GetBeginValue();
        lot->GetEndValue();
    }
    for (const auto& railing : m_railings) {
        railing->GetThickness();
        railing->GetHeight();
    }
    for (const auto& area : m_areas) {
        area->GetTotalRise();
        area->GetElevation();
        area->GetThickness();
    }
    return !m_evaluationFault;
}

// ---- records and look-ups ----

void CStairDefinition::AddVariable(std::unique_ptr<CStairVariable> variable)
{
    // The size before push_back is the position the record is about to take. emplace leaves an
    // existing key alone: if "W" stands at 0 and a second "W" arrives at 3, look-ups still give 0.
    // The key views the record's own name, so that name must not change while the record is
    // indexed.
    m_variableByName.emplace(variable->GetName(), m_variables.size());
    m_variables.push_back(std::move(variable));
}

void CStairDefinition::AddPrimaryNode(std::unique_ptr<CStairPrimaryNode> node)
{
    m_primaryByName.emplace(node->GetName(), m_primaryNodes.size());
    m_primaryById.emplace(node->GetId(), m_primaryNodes.size());
    m_primaryNodes.push_back(std::move(node));
}

void CStairDefinition::AddSecondaryNode(std::unique_ptr<CStairSecondaryNode> node)
{
    m_secondaryByName.emplace(node->GetName(), m_secondaryNodes.size());
    m_secondaryById.emplace(node->GetId(), m_secondaryNodes.size());
    m_secondaryNodes.push_back(std::move(node));
}

namespace {

// Turns a stored position into the record's pointer, or null for an unknown key. Erasing or
// reordering list entries would make the positions refer to other records. The list keeps
// ownership of what is returned.
template <class Index, class Key, class List>
auto Lookup(const Index& index, Key key, const List& list) -> decltype(list.front().get())
{
    const auto it = index.find(key);
    return it == index.end() ? nullptr : list[it->second].get();
}

} // namespace

CStairVariable* CStairDefinition::FindVariableByName(std::string_view name) const
{
    return Lookup(m_variableByName, name, m_variables);
}

CStairPrimaryNode* CStairDefinition::FindPrimaryNodeByName(std::string_view name) const
{
    return Lookup(m_primaryByName, name, m_primaryNodes);
}

CStairPrimaryNode* CStairDefinition::FindPrimaryNodeById(int32_t id) const
{
    return Lookup(m_primaryById, id, m_primaryNodes);
}

CStairSecondaryNode* CStairDefinition::FindSecondaryNodeByName(std::string_view name) const
{
    return Lookup(m_secondaryByName, name, m_secondaryNodes);
}

CStairSecondaryNode* CStairDefinition::FindSecondaryNodeById(int32_t id) const
{
    return Lookup(m_secondaryById, id, m_secondaryNodes);
}

namespace {

// The first record of the name, or of the id.
template <typename Record>
Record* FindRecord(const std::vector<std::unique_ptr<Record>>& records, std::string_view name)
{
    for (const auto& record : records)
        if (record->GetName() == name)
            return record.get();
    return nullptr;
}

template <typename Record>
Record* FindRecord(const std::vector<std::unique_ptr<Record>>& records, int32_t id)
{
    for (const auto& record : records)
        if (record->GetId() == id)
            return record.get();
    return nullptr;
}

} // namespace

CStairContour* CStairDefinition::FindContourByName(std::string_view name) const
{
    return FindRecord(m_contours, name);
}

CStairContour* CStairDefinition::FindContourById(int32_t id) const
{
    return FindRecord(m_contours, id);
}

CStairLot* CStairDefinition::FindLotByName(std::string_view name) const
{
    return FindRecord(m_lots, name);
}

CStairLot* CStairDefinition::FindLotById(int32_t id) const
{
    return FindRecord(m_lots, id);
}

CStairRailing* CStairDefinition::FindRailingByName(std::string_view name) const
{
    return FindRecord(m_railings, name);
}

CStairRailing* CStairDefinition::FindRailingById(int32_t id) const
{
    return FindRecord(m_railings, id);
}

CStairArea* CStairDefinition::FindAreaByName(std::string_view name) const
{
    // Without this test an empty name would match the first unnamed area.
    return name.empty() ? nullptr : FindRecord(m_areas, name);
}

void CStairDefinition::AddContour(std::unique_ptr<CStairContour> contour)
{
    m_contours.push_back(std::move(contour));
}

void CStairDefinition::AddLot(std::unique_ptr<CStairLot> lot)
{
    m_lots.push_back(std::move(lot));
}

void CStairDefinition::AddRailing(std::unique_ptr<CStairRailing> railing)
{
    m_railings.push_back(std::move(railing));
}

void CStairDefinition::AddArea(std::unique_ptr<CStairArea> area)
{
    m_areas.push_back(std::move(area));
}

// The new name is stored before the search, so it stays even when no file is found and the points
// come out empty.
void CStairDefinition::LoadBalusterProfile(const std::string& name)
{
    m_balusterName = name;
    const std::string path = FindStairFile(name);
    m_balusterPoints = path.empty() ? std::vector<POINT2D>{} : PROFILE2D::ReadBaluster(path).points;
}

void CStairDefinition::LoadHandrailProfile(const std::string& name)
{
    m_handrailName = name;
    const std::string path = FindStairFile(name);
    m_handrailPoints = path.empty() ? std::vector<POINT2D>{} : PROFILE2D::ReadHandrail(path).points;
}

// Tries a variable of the whole name first, so a variable "XOFP1" hides the x of node "P1".
// Otherwise the three-letter prefix is cut off and the rest is looked up among the primary nodes,
// then the secondary ones, so a primary node wins when both share a name.
double CStairDefinition::GetVariableValue(const std::string& name)
{
    if (const CStairVariable* variable = FindVariableByName(name))
        return variable->Value();
    const bool xof = name.starts_with("XOF");
    // A view, so cutting the prefix leaves name whole for the variable added at the end: for an
    // unknown "XOFP9" the message says "P9" and the variable is called "XOFP9".
    std::string_view node = name;
    if (xof || name.starts_with("YOF")) {
        node.remove_prefix(3);
        if (CStairPrimaryNode* primary = FindPrimaryNodeByName(node))
            return xof ? primary->GetX(false) : primary->GetY();
        if (CStairSecondaryNode* secondary = FindSecondaryNodeByName(node))
            return xof ? secondary->GetX() : secondary->GetY();
    }
    // The message names what was looked for; the variable takes the whole name, so that the
    // next look-up finds it and the message comes once.
    std::string text;
    FormatResString(text, IDS_STAIR_UNKNOWN_NAME, std::string(node).c_str());
    MessageBoxText(text, MB_ICONINFORMATION);
    AddVariable(std::make_unique<CStairVariable>(*this, name, name, 1.0));
    return 1.0;
}

// ---- nodes ----

double CStairDefinition::GetPrimaryNodeX(int index)
{
    if (m_primaryNodes.empty())
        return 0.0;
    const int n = static_cast<int>(m_primaryNodes.size());
    // In C++ the remainder of a negative index can be negative, so n is added and the remainder
    // taken again. With n = 4, index -1 gives -1, then 3, then 3; index 5 gives 1, then 5, then 1.
    return m_primaryNodes[((index % n) + n) % n]->GetExprX();
}

double CStairDefinition::GetPrimaryNodeY(int index)
{
    if (m_primaryNodes.empty())
        return 0.0;
    const int n = static_cast<int>(m_primaryNodes.size());
    return m_primaryNodes[((index % n) + n) % n]->GetExprY();
}

namespace {

template <class List>
auto Nearest(const List& list, double x, double y) -> decltype(list.front().get())
{
    decltype(list.front().get()) best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& node : list) {
        const double dx = node->GetX() - x, dy = node->GetY() - y;
        const double distance = dx * dx + dy * dy;
        // The first node is taken whatever its distance, so a list with nodes gives a result; the
        // strict comparison keeps the earlier of equals. From (0, 0), nodes at (3, 4) and then (0,
        // 5) both measure 25 squared units, and the first stays.
        if (!best || distance < bestDistance) {
            best = node.get();
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

CStairPrimaryNode* CStairDefinition::FindNearestPrimaryNode(double x, double y)
{
    return Nearest(m_primaryNodes, x, y);
}

CStairSecondaryNode* CStairDefinition::FindNearestSecondaryNode(double x, double y)
{
    return Nearest(m_secondaryNodes, x, y);
}

// Flag and references change together, so a second call restores both. SetMirrored changes the
// flag alone.
void CStairDefinition::ToggleMirror()
{
    m_mirrored = m_mirrored ? 0 : 1;
    for (const auto& node : m_secondaryNodes)
        if (node->GetMethod() == STAIR_NODE_INTOFFSET)
            node->SwapReferences();
}

// Each guard counts itself, refused or not, because its destructor takes one off in either case.
// The first guard sees depth 1, so kMaxNesting nested guards enter and the next is refused. No
// fault is noted here; the code that creates the guard has to test Entered().
CStairDefinition::EvaluationGuard::EvaluationGuard(CStairDefinition& definition)
    : m_definition(definition), m_entered(++definition.m_evaluationDepth <= CStairExpression::kMaxNesting)
{
}
