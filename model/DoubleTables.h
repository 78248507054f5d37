#pragma once
// Two small column tables of doubles that travel with the project and its stories: the
// program creates them empty, reads, writes and copies them, and never looks at the values.
//   CDoubleTable7 file record: int32 n, n rows of 7 doubles, then the two values (4 + 56n + 16).
//   CDoubleTable5 file record: int32 n, n rows of 5 doubles (4 + 40n).

#include "geometry/Records.h"

#include <array>
#include <cstdint>
#include <memory>

class ZEL_FILE;

template <int COLUMNS>
class CDoubleTable {
public:
    CDoubleTable() = default;
    CDoubleTable(const CDoubleTable&) = delete;
    CDoubleTable& operator=(const CDoubleTable&) = delete;

    int32_t GetRowCount() const { return m_rowCount; }
    // Deletes the columns and makes n rows of 0.0.
    void SetRowCount(int32_t n);
    // The column, null while the table has no rows.
    DVECTOR* GetColumn(int column) const { return m_columns[size_t(column)].get(); }
    double GetValue(int row, int column) const { return *m_columns[size_t(column)]->At(row); }
    void SetValue(int row, int column, double v) { *m_columns[size_t(column)]->At(row) = v; }

protected:
    // Reads the row count and the rows; false (table unchanged) on a damaged stream.
    bool ReadRows(ZEL_FILE& file);
    void WriteRows(ZEL_FILE& file) const;
    void CopyRowsTo(CDoubleTable& destination) const;

    int32_t m_rowCount = 0;
    std::array<std::unique_ptr<DVECTOR>, COLUMNS> m_columns;
};

class CDoubleTable7 : public CDoubleTable<7> {
public:
    void SetRowCount(int32_t n);
    bool Read(ZEL_FILE& file);
    void Write(ZEL_FILE& file) const;
    void CopyTo(CDoubleTable7& destination) const;

    double firstValue = 0.0;
    double secondValue = 0.0;
};

class CDoubleTable5 : public CDoubleTable<5> {
public:
    bool Read(ZEL_FILE& file);
    void Write(ZEL_FILE& file) const;
    void CopyTo(CDoubleTable5& destination) const;
};
