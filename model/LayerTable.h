#pragma once
// Layers. Every drawing object lies on a layer (its layer id). A layer table holds the layers
// of one drawing in display order, the default layer of every object kind (the slot into
// which new objects of that kind go) and the sketch layer "Eskiz". The application keeps one
// table; every drawing window keeps its own copy.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CLayerTable;
class ZEL_FILE;

// String-table ids of the layers that a new table creates.
enum : int {
    IDS_LAYER_STANDARD = 8,            // "Standart"
    IDS_LAYER_SKETCH = 2475,           // "Eskiz"
    IDS_LAYER_FIRST_SLOT = 2444,       // slots 0..30 are 2444..2474
    IDS_LAYER_ARCH_SLAB_EDGE = 127,    // slots 31..33 are 127..129
};

class CLayer {
public:
    // A layer's name is a fixed field of 128 bytes in the files: at most 127 characters.
    static constexpr size_t kMaxNameChars = 127;

    // Name from the string table; id from the table's counter, which then grows by one.
    CLayer(CLayerTable& table, int stringId);
    // The same with a given name (cut to kMaxNameChars).
    CLayer(CLayerTable& table, const std::string& name);

    // A copy with the same name, flags and id, belonging to the given table; the table's
    // counter is not touched.
    std::unique_ptr<CLayer> Clone(CLayerTable& table) const;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name);
    bool IsOn() const { return m_on != 0; }
    void SetOn(bool on) { m_on = on ? 1 : 0; }
    // Set and restored by sketch mode; devices draw the layer's objects grey while it is set.
    bool GetMark() const { return m_mark != 0; }
    void SetMark(bool mark) { m_mark = mark ? 1 : 0; }
    bool IsLocked() const { return m_locked != 0; }
    void SetLocked(bool locked) { m_locked = locked ? 1 : 0; }
    // On and not locked: its objects may be edited.
    bool IsEditable() const { return IsOn() && !IsLocked(); }
    int32_t GetId() const { return m_id; }
    CLayerTable* GetTable() const { return m_table; }

    // The name as DXF wants it: Turkish letters replaced by plain ones, blank, "." and "/" by "_".
    std::string GetDxfName() const;
    // The layer's entry of the DXF LAYER table (eleven lines, each ended by CR LF).
    void WriteDxf(std::string& out) const;
    // The DXF name as one line (the value of group 8 of every entity).
    void WriteDxfName(std::string& out) const;

    // The layer record of the files: name, on, mark, locked, id.
    void Write(ZEL_FILE& file) const;

private:
    friend class CLayerTable;
    CLayer(CLayerTable& table, std::string name, uint8_t on, uint8_t mark, uint8_t locked,
           int32_t id);

    std::string m_name;
    uint8_t m_on = 1;
    uint8_t m_mark = 0;
    uint8_t m_locked = 0;
    int32_t m_id = 0;
    CLayerTable* m_table = nullptr;
};

class CLayerTable {
public:
    static constexpr int kSlotCount = 34;
    // Slots 0..30 are written before the sketch layer id in the files, 31..33 after it.
    static constexpr int kSlotsBeforeSketch = 31;

    // A new table: "Standart", "Eskiz" (off) and one layer per default-layer slot, the slot
    // layers sorted by name.
    CLayerTable();
    ~CLayerTable();
    CLayerTable(const CLayerTable&) = delete;
    CLayerTable& operator=(const CLayerTable&) = delete;

    // Reads a table record. Null when the record is damaged (short, a count that cannot fit
    // the bytes left, a name longer than its field); the stream is then in its error state.
    static std::unique_ptr<CLayerTable> Read(ZEL_FILE& file);
    void Write(ZEL_FILE& file) const;

    // Copies of all layers (same ids, names, flags, order), next id, slots and sketch layer.
    std::unique_ptr<CLayerTable> Clone() const;

    int GetCount() const { return static_cast<int>(m_layers.size()); }
    // Layer at display position i (0 <= i < GetCount()).
    CLayer* GetLayer(int i) const { return m_layers[static_cast<size_t>(i)].get(); }
    // The first layer ("Standart" in a table the program made); null in an empty table.
    CLayer* GetFirst() const { return m_layers.empty() ? nullptr : m_layers.front().get(); }
    // The first layer with the id; when there is none, the first layer of the table when
    // firstWhenMissing is set, else null.
    CLayer* FindById(int32_t id, bool firstWhenMissing) const;
    // The same by exact, case-sensitive name.
    CLayer* FindByName(const std::string& name, bool firstWhenMissing) const;

    // Appends a new layer (name from the string table, or given) or an existing layer record
    // and returns it.
    CLayer* AddLayer(int stringId);
    CLayer* AddLayer(const std::string& name);
    CLayer* AddLayer(std::unique_ptr<CLayer> layer);
    // Deletes the layer with the id (the last one when several have it); an unknown id
    // changes nothing. Objects on it then count as lying on the first layer.
    void RemoveLayer(int32_t id);

    int32_t GetNextId() const { return m_nextId; }
    // Takes the next layer id and advances the counter.
    int32_t TakeNextId() { return m_nextId++; }
    int32_t GetSketchLayer() const { return m_sketchLayer; }
    void SetSketchLayer(int32_t id) { m_sketchLayer = id; }
    int32_t GetSlotLayer(int slot) const { return m_defaultLayers[static_cast<size_t>(slot)]; }
    void SetSlotLayer(int slot, int32_t id) { m_defaultLayers[static_cast<size_t>(slot)] = id; }

    // The default-layer slot of an object type code, or -1 for a code without a slot
    // (among them 34 reinforcement bar and 35 block).
    static int SlotOfTypeCode(int typeCode);
    // The field that holds the default layer for new objects of the type code: the sketch
    // layer field while the window is in sketch mode, else the code's slot; null for a code
    // without a slot.
    int32_t* GetDefaultLayerSlot(bool sketchMode, int typeCode);
    // Name of the layer in the code's slot; the first layer's name when the code has no slot
    // or no layer has that id.
    std::string GetDefaultLayerName(bool sketchMode, int typeCode);
    // Puts the layer of that exact name into the code's slot; nothing when either is missing.
    void SetDefaultLayerByName(bool sketchMode, int typeCode, const std::string& name);

    // Sorts the layers from the third on by name (Turkish order, case ignored); "Standart"
    // and "Eskiz" keep the first two places.
    void SortByName();

    // Changes whenever a layer is added or removed or the order changes, and no two tables
    // ever have the same value: what FindById returned stays the answer while it holds.
    uint64_t GetLayout() const { return m_layout; }

    // The DXF LAYER table: table head, layer count, every layer, end of table.
    void WriteDxfLayers(std::string& out) const;

private:
    struct EmptyTag {};
    explicit CLayerTable(EmptyTag) {}
    void CreateDefaultLayers();

    // Appends the layer to both lists.
    CLayer* Append(std::unique_ptr<CLayer> layer);

    std::array<int32_t, kSlotCount> m_defaultLayers{};
    int32_t m_sketchLayer = 0;
    int32_t m_nextId = 1;
    std::vector<std::unique_ptr<CLayer>> m_layers;
    // The id of every layer, in the order of m_layers: a look-up by id (one for every object a
    // pick or a repaint asks about) reads these few lines instead of every layer's own block,
    // which a large regeneration leaves out of the cache.
    std::vector<int32_t> m_ids;
    uint64_t m_layout = NextLayout();

    static uint64_t NextLayout();
};
