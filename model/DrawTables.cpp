/*
 * Builds a set of drawing tables and appends line types to it. The set owns its records through
 * unique pointers, while the view record holds plain pointers to the same objects in fixed slots,
 * so list and slots must change together.
 */
#include "model/DrawTables.h"

std::unique_ptr<DRAWING_SETTINGS> NewDrawingSettingsRecord()
{
    return std::make_unique<DRAWING_SETTINGS>();
}

std::unique_ptr<VIEW_RECORD> NewViewRecord()
{
    return std::make_unique<VIEW_RECORD>();
}

std::unique_ptr<VIEWPORT> NewActiveViewport()
{
    return std::make_unique<VIEWPORT>();
}

CDrawTables::CDrawTables()
    : m_settings(NewDrawingSettingsRecord()), m_view(NewViewRecord())
{
    m_view->tables = this;
    m_viewports.push_back(NewActiveViewport());
    m_view->lineTypeCount = 0;
    AddStandardLineTypes(*this);
    m_view->viewports[0] = m_viewports.front().get();
}

void CDrawTables::SetExtents(const POINT3D& min, const POINT3D& max)
{
    // The view record has extents and limits of its own, which neither setter touches.
    m_settings->extentsMin = min;
    m_settings->extentsMax = max;
}

void CDrawTables::SetLimits(const POINT2D& min, const POINT2D& max)
{
    m_settings->limitsMin = min;
    m_settings->limitsMax = max;
}

int CDrawTables::UpdateLineTypeTable(std::unique_ptr<LINETYPE> record)
{
    // A refused record is destroyed with the parameter, so callers must not keep a pointer to it.
    if (!record || m_view->lineTypeCount >= VIEW_RECORD::kLineTypeSlots)
        return 0;
    for (const auto& existing : m_lineTypes)
        if (existing->name == record->name)
            return 0;
    // The pointer is taken before the move below empties record. With 5 types present, the new one
    // goes to slot 5 and 6 is returned.
    m_view->lineTypes[size_t(m_view->lineTypeCount)] = record.get();
    ++m_view->lineTypeCount;
    m_lineTypes.push_back(std::move(record));
    return m_view->lineTypeCount;
}

int AddLineType(CDrawTables& tables, const std::string& name, const std::string& description,
                const double* given, int n)
{
    return tables.UpdateLineTypeTable(MakeLineType(name, description, given, n));
}

void AddStandardLineTypes(CDrawTables& tables)
{
    for (const STANDARD_LINETYPE& t : StandardLineTypes())
        AddLineType(tables, t.name, t.description, t.given.data(), int(t.given.size()));
}

CDrawTables& ApplicationDrawTables()
{
    static CDrawTables tables;
    return tables;
}
