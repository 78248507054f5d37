#pragma once
// CDioElement: one definition element of a door/window type. A type stores elements, not
// faces; each element generates its faces, 3D lines and plan lines into its type for the size
// at which a door is placed (Apply). The eleven kinds derive from it; their records follow
// the common part in ".DIO" files and door records.

#include "geometry/Matrix4.h"
#include "geometry/Records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZEL_FILE;
class CDoorWindowType;

class CDioElement {
public:
    enum : int32_t {
        KIND_PANEL = 1,
        KIND_2 = 2,
        KIND_POLYLINE = 3,
        KIND_MESH = 4,
        KIND_SWEEP = 5,
        KIND_OPENING = 6,
        KIND_ARC = 7,
        KIND_LINE = 8,
        KIND_CIRCLE = 9,
        KIND_HOLE = 10,
        KIND_BAR = 11,
    };
    enum : int32_t {
        FLAG_3D = 1,
        FLAG_PLAN = 2,
        FLAG_SECTION_CUT = 4,       // a line drawn in the cut face of the simplified section
        FLAG_SECTION_OPENING = 8,   // a line drawn on the opening face of the simplified section
    };
    static constexpr size_t kNameSize = 48;

    virtual ~CDioElement() = default;
    CDioElement(const CDioElement&) = delete;
    CDioElement& operator=(const CDioElement&) = delete;

    // Generates this element's geometry into the owning type (nothing in the base).
    virtual void Apply() {}
    // A new element of the same kind and data, owned by the given type.
    virtual std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const = 0;
    // The whole record: the common part (starting with the kind), then the kind's fields.
    virtual void Write(ZEL_FILE& file) const;

    // The element of the given kind read from the stream (the kind itself already read);
    // null for a kind outside 1..11 or damaged data (the stream is then damaged).
    static std::unique_ptr<CDioElement> Read(ZEL_FILE& file, int32_t kind, CDoorWindowType* owner);
    // A new element of the kind with the defaults of new elements; null for an unknown kind.
    static std::unique_ptr<CDioElement> Create(int32_t kind, CDoorWindowType* owner);

    // Applies the element with its material, flags and hidden edges as the type's style.
    void ApplyWithStyle();

    int32_t GetKind() const { return m_kind; }
    CDoorWindowType* GetOwner() const { return m_owner; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int32_t GetMaterialId() const { return m_materialId; }
    void SetMaterialId(int32_t id) { m_materialId = id; }
    int32_t GetFlags() const { return m_flags; }
    void SetFlag(int32_t bits, bool on) { m_flags = on ? (m_flags | bits) : (m_flags & ~bits); }
    int32_t GetElementId() const { return m_elementId; }
    void SetElementId(int32_t id) { m_elementId = id; }

    // n more points at the origin.
    void AddPoints(int n);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    const POINT3D& GetPoint(int i) const { return m_points[size_t(i)]; }
    void SetPoint(int i, const POINT3D& point) { m_points[size_t(i)] = point; }
    const std::vector<POINT3D>& GetPoints() const { return m_points; }

    std::vector<int32_t>& ReferenceIds() { return m_references; }
    const std::vector<int32_t>& ReferenceIds() const { return m_references; }
    std::vector<int32_t>& SubElementIds() { return m_subElements; }
    const std::vector<int32_t>& SubElementIds() const { return m_subElements; }
    std::vector<int32_t>& HiddenEdges() { return m_hiddenEdges; }
    const std::vector<int32_t>& HiddenEdges() const { return m_hiddenEdges; }
    // The element of the type whose id is entry i of the reference (sub-element) list; null
    // when there is no entry i or no element has that id.
    CDioElement* GetReference(int i) const;
    CDioElement* GetSubElement(int i) const;

    // The common part of the record, starting with the kind.
    void WriteBase(ZEL_FILE& file) const;
    // Copies the common part (not the kind and not the owner) into another element.
    void CopyBaseTo(CDioElement& element) const;

protected:
    CDioElement(int32_t kind, CDoorWindowType* owner) : m_kind(kind), m_owner(owner) {}
    // The common part after the kind. False (stream damaged) on damaged data.
    bool ReadBase(ZEL_FILE& file);
    // The kind's own fields.
    virtual bool ReadOwn(ZEL_FILE&) { return true; }
    virtual void WriteOwn(ZEL_FILE&) const {}
    // The first reference when it is a panel: the elements that follow a panel's transform.
    class CDioPanelElement* GetPanelReference() const;
    // That panel's transform without its base point; false (matrix untouched) when the first
    // reference is missing or not a panel.
    bool GetFollowedPanelTransform(CMatrix4& matrix) const;

    std::string m_name;
    int32_t m_materialId = 0;
    int32_t m_flags = FLAG_3D | FLAG_PLAN;
    std::vector<int32_t> m_references;
    std::vector<int32_t> m_subElements;
    int32_t m_kind;
    int32_t m_elementId = 0;
    std::vector<POINT3D> m_points;
    std::vector<int32_t> m_hiddenEdges;
    CDoorWindowType* m_owner;
};
