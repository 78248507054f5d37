#pragma once
// A stair railing: a named chain of railing lines through secondary nodes, with its width in
// plan and its height above the treads. Railings joined at their ends name each other (PREV,
// NEXT). The levels follow the walking surfaces the 3D generator keeps in the definition.

#include "stair/StairExpression.h"
#include "stair/StairRailingLine.h"

#include <memory>
#include <string>
#include <vector>

class CStairArea;

class CStairRailing {
public:
    // Characters of PREV and NEXT.
    static constexpr size_t kLinkChars = 125;

    CStairRailing(CStairDefinition& owner, int32_t id, std::string name);

    // Takes the next record id, then "NAME", "LINECOUNT", the lines, "THICKNESS", "HEIGHT",
    // "PREV" and "NEXT".
    static std::unique_ptr<CStairRailing> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    static std::unique_ptr<CStairRailing> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    // The same railing, its baluster offsets included.
    std::unique_ptr<CStairRailing> Copy(CStairDefinition& target) const;
    // Clears the thickness and height caches.
    void Reset();
    // Drops the lines and the expressions.
    void Free();

    const std::string& GetName() const { return m_name; }
    int32_t GetId() const { return m_id; }
    const std::string& GetPrevious() const { return m_previous; }
    const std::string& GetNext() const { return m_next; }
    double GetThickness() const { return m_thickness ? m_thickness->Evaluate() : 0.0; }
    double GetHeight() const { return m_height ? m_height->Evaluate() : 0.0; }
    const std::vector<std::unique_ptr<CStairRailingLine>>& Lines() const { return m_lines; }

    // The smallest distance from the point to a line; 1.7e200 without lines.
    double DistanceTo(const POINT2D& point) const;
    // One level per line start and one for the end of the last line: the tread level under the
    // node plus the height.
    std::vector<double> ComputeLevels(const CStairArea& area) const;
    // The plan bands of the visible lines, the break state carried from line to line.
    void DrawPlan(const CStairArea& area) const;
    // The walking-surface level at the plan point among the outlines of the area and of the
    // areas its PREV and NEXT name; 0 where none holds the point.
    double TreadLevelAt(const CStairArea& area, const POINT2D& point) const;

private:
    std::string m_name;
    std::vector<std::unique_ptr<CStairRailingLine>> m_lines;
    CStairDefinition* m_owner;
    std::unique_ptr<CStairExpression> m_thickness;
    std::unique_ptr<CStairExpression> m_height;
    std::string m_previous;
    std::string m_next;
    int32_t m_id;
};
