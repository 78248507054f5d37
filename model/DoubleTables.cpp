/*
 * Keeps rows of doubles as one vector per column and streams them row by row after their count. A
 * read fills temporary storage first and reaches the table only once it has succeeded. Both table
 * kinds share the row code, and one adds two values after its rows.
 */
#include "model/DoubleTables.h"

#include "model/ZelFile.h"

#include <vector>

template <int COLUMNS>
void CDoubleTable<COLUMNS>::SetRowCount(int32_t n)
{
    for (auto& column : m_columns)
        column.reset();
    m_rowCount = n > 0 ? n : 0;
    if (m_rowCount > 0)
        for (auto& column : m_columns)
            column = std::make_unique<DVECTOR>(m_rowCount, true);
}

template <int COLUMNS>
bool CDoubleTable<COLUMNS>::ReadRows(ZEL_FILE& file)
{
    int32_t n;
    if (!file.ReadInt(n))
        return false;
    // The count must fit the bytes left before anything is made.
    if (n < 0 || size_t(n) > file.BytesLeft() / (8 * COLUMNS)) {
        file.SetDamaged();
        return false;
    }
    // With 7 columns a row takes 56 bytes, so 100 bytes left allow a count of 1 at most.
    std::vector<double> values(size_t(n) * COLUMNS);
    for (double& v : values)
        file.ReadDouble(v);
    // The loop ignores single read results; the stream's error state decides, before the old rows
    // are dropped.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return false;
    SetRowCount(n);
    for (int row = 0; row < n; ++row)
        for (int c = 0; c < COLUMNS; ++c)
            SetValue(row, c, values[size_t(row) * COLUMNS + size_t(c)]);
    return true;
}

template <int COLUMNS>
void CDoubleTable<COLUMNS>::WriteRows(ZEL_FILE& file) const
{
    file.WriteInt(m_rowCount);
    for (int row = 0; row < m_rowCount; ++row)
        for (int c = 0; c < COLUMNS; ++c)
            file.WriteDouble(GetValue(row, c));
}

template <int COLUMNS>
void CDoubleTable<COLUMNS>::CopyRowsTo(CDoubleTable& destination) const
{
    // Resizing the destination would delete the very columns about to be copied.
    if (&destination == this)
        return;
    destination.SetRowCount(m_rowCount);
    for (int c = 0; c < COLUMNS && m_rowCount > 0; ++c)
        m_columns[size_t(c)]->CopyTo(*destination.m_columns[size_t(c)]);
}

// The template bodies are visible only here, so another column count needs its own line.
template class CDoubleTable<7>;
template class CDoubleTable<5>;

// Hides the non-virtual base version, so the base's row reads and copies leave the two values
// alone.
void CDoubleTable7::SetRowCount(int32_t n)
{
    CDoubleTable<7>::SetRowCount(n);
    firstValue = 0.0;
    secondValue = 0.0;
}

bool CDoubleTable7::Read(ZEL_FILE& file)
{
    // Read into a fresh table first, so that a damaged record changes nothing.
    CDoubleTable7 read;
    double first, second;
    if (!read.ReadRows(file) || !file.ReadDouble(first) || !file.ReadDouble(second))
        return false;
    read.firstValue = first;
    read.secondValue = second;
    read.CopyTo(*this);
    return true;
}

void CDoubleTable7::Write(ZEL_FILE& file) const
{
    WriteRows(file);
    file.WriteDouble(firstValue);
    file.WriteDouble(secondValue);
}

void CDoubleTable7::CopyTo(CDoubleTable7& destination) const
{
    CopyRowsTo(destination);
    destination.firstValue = firstValue;
    destination.secondValue = secondValue;
}

bool CDoubleTable5::Read(ZEL_FILE& file)
{
    // No temporary table is needed: ReadRows changes nothing unless it succeeds.
    return ReadRows(file);
}

void CDoubleTable5::Write(ZEL_FILE& file) const
{
    WriteRows(file);
}

void CDoubleTable5::CopyTo(CDoubleTable5& destination) const
{
    CopyRowsTo(destination);
}
