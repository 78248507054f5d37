/*
 * Keeps a drawing's layers in display order beside a parallel list of their ids, and carries them
 * to and from the binary stream and out to DXF text. Adding, removing and sorting must change both
 * lists together and then take a fresh layout number, so that look-ups remembered elsewhere
 * expire. A new table is built from string-table names, while Read and Clone start empty and
 * append records that already carry their ids. Default slots hold ids, not pointers, so the id of
 * a removed layer can stay in a slot and is resolved at look-up.
 */
#include "model/LayerTable.h"

#include "model/ZelFile.h"

#include "platform/Cp1254.h"
#include "platform/StringTable.h"
#include "platform/TurkishCollation.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

// Default-layer slot of each type code 0..45 (-1: no slot).
constexpr int kSlotOfCode[46] = {
    -1, -1, 0, 1, 2, 3, 4, 5, 6, 7,           // 0..9
    8, 9, 10, 11, 12, 13, 14, 15, 16, 17,     // 10..19
    18, 18, 18, 19, 20, -1, -1, -1, 21, 22,   // 20..29
    23, 24, 25, 26, -1, -1, 27, -1, -1, -1,   // 30..39
    28, 29, 30, 31, 32, 33,                   // 40..45
};

std::string LimitName(const std::string& name)
{
    return Utf8Truncate(name, CLayer::kMaxNameChars);
}

void AppendLine(std::string& out, const std::string& line)
{
    out += line;
    out += "\r\n";
}

// Pads with blanks on the left to three places: 0 gives two blanks and "0", -4 gives one blank and
// "-4". Longer numbers are not cut, and 16 bytes hold every 32-bit value.
std::string Format3d(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%3d", value);
    return buffer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CLayer

CLayer::CLayer(CLayerTable& table, int stringId)
    : CLayer(table, ResText(stringId))
{
}

// Constructing takes an id from the counter at once, so a layer that is never added still uses one
// up.
CLayer::CLayer(CLayerTable& table, const std::string& name)
    : m_name(LimitName(name)), m_id(table.TakeNextId()), m_table(&table)
{
}

// Takes name, flags and id as they are and leaves the table's counter alone; Read and Clone set
// the counter themselves.
CLayer::CLayer(CLayerTable& table, std::string name, uint8_t on, uint8_t mark, uint8_t locked,
               int32_t id)
    : m_name(std::move(name)), m_on(on), m_mark(mark), m_locked(locked), m_id(id),
      m_table(&table)
{
}

std::unique_ptr<CLayer> CLayer::Clone(CLayerTable& table) const
{
    return std::unique_ptr<CLayer>(new CLayer(table, m_name, m_on, m_mark, m_locked, m_id));
}

void CLayer::SetName(const std::string& name)
{
    m_name = LimitName(name);
}

std::string CLayer::GetDxfName() const
{
    struct Replacement {
        const char* from;
        const char* to;
    };
    static const Replacement kReplacements[] = {
        {"Ç", "C"}, {"Ğ", "G"}, {"Ö", "O"}, {"Ü", "U"}, {"İ", "I"}, {"Ş", "S"},
        {"ç", "c"}, {"ğ", "g"}, {"ö", "o"}, {"ü", "u"}, {"ı", "i"}, {"ş", "s"},
        {" ", "_"}, {".", "_"}, {"/", "_"},
    };
    std::string out;
    out.reserve(m_name.size());
    size_t i = 0;
    while (i < m_name.size()) {
        bool replaced = false;
        // Names are matched as UTF-8 bytes, so a Turkish letter is compared and skipped as a whole
        // sequence, while a byte that starts no match is copied singly. "Kiriş 1.Kat" becomes
        // "Kiris_1_Kat".
        for (const Replacement& r : kReplacements) {
            const std::string_view from(r.from);
            if (m_name.compare(i, from.size(), from) == 0) {
                out += r.to;
                i += from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += m_name[i++];
    }
    return out;
}

void CLayer::WriteDxf(std::string& out) const
{
    AppendLine(out, "0");
    AppendLine(out, "LAYER");
    AppendLine(out, "70");
    AppendLine(out, Format3d(IsLocked() ? 4 : 0));
    AppendLine(out, "2");
    AppendLine(out, GetDxfName());
    AppendLine(out, "62");
    // DXF marks a layer as off by a negative colour number, so the sign carries the on state and
    // the colour itself is 4 in both cases.
    AppendLine(out, Format3d(IsOn() ? 4 : -4));
    AppendLine(out, "6");
    AppendLine(out, "CONTINUOUS");
}

void CLayer::WriteDxfName(std::string& out) const
{
    AppendLine(out, GetDxfName());
}

void CLayer::Write(ZEL_FILE& file) const
{
    // Field order and the size of 128 must stay the same as in CLayerTable::Read, or files written
    // before can no longer be read.
    file.WriteString(m_name, kMaxNameChars + 1);
    file.WriteByte(m_on);
    file.WriteByte(m_mark);
    file.WriteByte(m_locked);
    file.WriteInt(m_id);
}

// ---------------------------------------------------------------------------------------------
// CLayerTable

CLayerTable::CLayerTable()
{
    CreateDefaultLayers();
    // Looked up without the fallback, so that a missing sketch layer could never switch off the
    // first layer instead.
    if (CLayer* sketch = FindById(m_sketchLayer, false))
        sketch->SetOn(false);
}

CLayerTable::~CLayerTable() = default;

void CLayerTable::CreateDefaultLayers()
{
    // These two must be added first, because SortByName leaves the first two places alone. With
    // the counter starting at 1 they get ids 1 and 2, and the slot layers 3 to 36.
    AddLayer(IDS_LAYER_STANDARD);
    m_sketchLayer = AddLayer(IDS_LAYER_SKETCH)->GetId();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Two separate runs of string ids: slot 30 gives 2444 + 30 = 2474, slot 31 gives 127 and
        // slot 33 gives 129.
        const int stringId = slot < kSlotsBeforeSketch
                                 ? IDS_LAYER_FIRST_SLOT + slot
                                 : IDS_LAYER_ARCH_SLAB_EDGE + (slot - kSlotsBeforeSketch);
        m_defaultLayers[size_t(slot)] = AddLayer(stringId)->GetId();
    }
    SortByName();
}

std::unique_ptr<CLayerTable> CLayerTable::Read(ZEL_FILE& file)
{
    std::unique_ptr<CLayerTable> table(new CLayerTable(EmptyTag{}));
    int32_t count = 0;
    if (!file.ReadInt(count) || !file.ReadInt(table->m_nextId))
        return nullptr;
    // A layer record takes at least 12 bytes: a count beyond that is damage.
    if (count < 0 || size_t(count) > file.BytesLeft() / 12) {
        // Asks for one byte more than is left so that the stream goes into its error state; the
        // null result alone would not record the damage there.
        file.Skip(file.BytesLeft() + 1);
        return nullptr;
    }
    table->m_layers.reserve(size_t(count));
    table->m_ids.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        uint8_t on = 0;
        uint8_t mark = 0;
        uint8_t locked = 0;
        int32_t id = 0;
        // The results of these reads are not looked at one by one; a failure among them, or among
        // the slot reads below, is caught by the GetError check before the table is handed out.
        file.ReadString(name, CLayer::kMaxNameChars + 1);
        file.ReadByte(on);
        file.ReadByte(mark);
        file.ReadByte(locked);
        if (!file.ReadInt(id))
            return nullptr;
        table->Append(std::unique_ptr<CLayer>(new CLayer(*table, std::move(name), on, mark, locked, id)));
    }
    for (int slot = 0; slot < kSlotsBeforeSketch; ++slot)
        file.ReadInt(table->m_defaultLayers[size_t(slot)]);
    file.ReadInt(table->m_sketchLayer);
    for (int slot = kSlotsBeforeSketch; slot < kSlotCount; ++slot)
        file.ReadInt(table->m_defaultLayers[size_t(slot)]);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return table;
}

void CLayerTable::Write(ZEL_FILE& file) const
{
    // The count goes first because Read checks it against the bytes left before it reserves
    // memory.
    file.WriteInt(GetCount());
    file.WriteInt(m_nextId);
    for (const auto& layer : m_layers)
        layer->Write(file);
    for (int slot = 0; slot < kSlotsBeforeSketch; ++slot)
        file.WriteInt(m_defaultLayers[size_t(slot)]);
    file.WriteInt(m_sketchLayer);
    for (int slot = kSlotsBeforeSketch; slot < kSlotCount; ++slot)
        file.WriteInt(m_defaultLayers[size_t(slot)]);
}

std::unique_ptr<CLayerTable> CLayerTable::Clone() const
{
    std::unique_ptr<CLayerTable> copy(new CLayerTable(EmptyTag{}));
    copy->m_defaultLayers = m_defaultLayers;
    copy->m_sketchLayer = m_sketchLayer;
    // Cloned layers keep their ids without moving the counter, so it is copied too; otherwise the
    // next layer added to the copy would get an id already in use.
    copy->m_nextId = m_nextId;
    copy->m_layers.reserve(m_layers.size());
    copy->m_ids.reserve(m_ids.size());
    for (const auto& layer : m_layers)
        copy->Append(layer->Clone(*copy));
    return copy;
}

uint64_t CLayerTable::NextLayout()
{
    // One counter serves all tables and threads. Relaxed order is enough, since only the
    // uniqueness of the number matters.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

CLayer* CLayerTable::FindById(int32_t id, bool firstWhenMissing) const
{
    for (size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == id)
            return m_layers[i].get();
    return firstWhenMissing ? GetFirst() : nullptr;
}

CLayer* CLayerTable::FindByName(const std::string& name, bool firstWhenMissing) const
{
    for (const auto& layer : m_layers)
        if (layer->GetName() == name)
            return layer.get();
    return firstWhenMissing ? GetFirst() : nullptr;
}

CLayer* CLayerTable::AddLayer(int stringId)
{
    return AddLayer(std::make_unique<CLayer>(*this, stringId));
}

CLayer* CLayerTable::AddLayer(const std::string& name)
{
    return AddLayer(std::make_unique<CLayer>(*this, name));
}

CLayer* CLayerTable::AddLayer(std::unique_ptr<CLayer> layer)
{
    // The layer may have been made for another table, so its back pointer is set here. Its id is
    // kept and not checked against those present.
    layer->m_table = this;
    CLayer* added = Append(std::move(layer));
    m_layout = NextLayout();
    return added;
}

// Leaves the layout number alone: Read and Clone fill a table that is not yet handed out and got
// its own number when constructed, and AddLayer renews it afterwards.
CLayer* CLayerTable::Append(std::unique_ptr<CLayer> layer)
{
    // The layer first: should the id's push fail, the look-up still reads only ids it can follow.
    const int32_t id = layer->GetId();
    m_layers.push_back(std::move(layer));
    m_ids.push_back(id);
    return m_layers.back().get();
}

void CLayerTable::RemoveLayer(int32_t id)
{
    // Walks from the back, which makes the last of several equal ids go; the test before the
    // decrement also ends the loop at once for an empty table. Pointers to the erased layer become
    // invalid, and slots holding its id are not changed.
    for (size_t i = m_ids.size(); i-- > 0;) {
        if (m_ids[i] == id) {
            m_layers.erase(m_layers.begin() + std::ptrdiff_t(i));
            m_ids.erase(m_ids.begin() + std::ptrdiff_t(i));
            m_layout = NextLayout();
            return;
        }
    }
}

int CLayerTable::SlotOfTypeCode(int typeCode)
{
    if (typeCode < 0 || typeCode >= int(std::size(kSlotOfCode)))
        return -1;
    // Codes may share a slot: 20, 21 and 22 all give 18, while 25 gives -1.
    return kSlotOfCode[typeCode];
}

int32_t* CLayerTable::GetDefaultLayerSlot(bool sketchMode, int typeCode)
{
    // Sketch mode is tested first, so even a type code without a slot gets a field.
    if (sketchMode)
        return &m_sketchLayer;
    const int slot = SlotOfTypeCode(typeCode);
    return slot < 0 ? nullptr : &m_defaultLayers[size_t(slot)];
}

std::string CLayerTable::GetDefaultLayerName(bool sketchMode, int typeCode)
{
    const int32_t* slot = GetDefaultLayerSlot(sketchMode, typeCode);
    const CLayer* layer = slot ? FindById(*slot, true) : GetFirst();
    return layer ? layer->GetName() : std::string();
}

void CLayerTable::SetDefaultLayerByName(bool sketchMode, int typeCode, const std::string& name)
{
    int32_t* slot = GetDefaultLayerSlot(sketchMode, typeCode);
    // No fallback here: an unknown name must leave the slot as it was rather than set it to the
    // first layer.
    const CLayer* layer = FindByName(name, false);
    if (slot && layer)
        *slot = layer->GetId();
}

void CLayerTable::SortByName()
{
    // With fewer than three layers there is nothing to sort, and with fewer than two the start of
    // the range would lie past the end.
    if (m_layers.size() < 3)
        return;
    // Stable, so layers whose names compare equal keep their order.
    std::stable_sort(m_layers.begin() + 2, m_layers.end(),
                     [](const std::unique_ptr<CLayer>& a, const std::unique_ptr<CLayer>& b) {
                         return CompareTurkishNoCase(a->GetName(), b->GetName()) < 0;
                     });
    // The sort moved only m_layers, so the ids are taken down again from the third on; otherwise
    // FindById would return the wrong layers.
    for (size_t i = 2; i < m_layers.size(); ++i)
        m_ids[i] = m_layers[i]->GetId();
    m_layout = NextLayout();
}

// Lines go out in pairs of group code and value; the value after 70 is the number of layer entries
// that follow.
void CLayerTable::WriteDxfLayers(std::string& out) const
{
    AppendLine(out, Format3d(0));
    AppendLine(out, "TABLE");
    AppendLine(out, Format3d(2));
    AppendLine(out, "LAYER");
    AppendLine(out, Format3d(70));
    AppendLine(out, std::to_string(GetCount()));
    for (const auto& layer : m_layers)
        layer->WriteDxf(out);
    AppendLine(out, Format3d(0));
    AppendLine(out, "ENDTAB");
}
