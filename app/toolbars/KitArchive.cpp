/*
 * Turns buttons into a flat byte sequence and back, with one Serialize per class serving both
 * directions. A failure sticks: after the first short or invalid read the number and string reads
 * give 0 or empty, so Serialize can run to its end and ReadObject discards the result.
 */
#include "app/toolbars/KitArchive.h"

#include "app/toolbars/ZelToolbarButton.h"

namespace {
// Nesting deeper than any real menu marks the archive as damaged.
constexpr int kMaxDepth = 16;
}

void CKitArchive::WriteU32(uint32_t value)
{
    // The lowest byte goes first: 0x0102 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        m_data.append(char((value >> (8 * i)) & 0xFF));
}

uint32_t CKitArchive::ReadU32()
{
    if (m_failed || m_pos + 4 > size_t(m_data.size())) {
        m_failed = true;
        return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(m_data[qsizetype(m_pos + size_t(i))])) << (8 * i);
    m_pos += 4;
    return value;
}

void CKitArchive::WriteString(const std::string& text)
{
    WriteU32(uint32_t(text.size()));
    m_data.append(text.data(), qsizetype(text.size()));
}

std::string CKitArchive::ReadString()
{
    const uint32_t length = ReadU32();
    // The length is compared with the bytes that remain, since adding it to m_pos could overflow.
    if (m_failed || length > size_t(m_data.size()) - m_pos) {
        m_failed = true;
        return {};
    }
    std::string text(m_data.constData() + m_pos, length);
    m_pos += length;
    return text;
}

void CKitArchive::Exchange(int& value)
{
    if (m_storing)
        WriteU32(uint32_t(value));
    else
        value = int(ReadU32());
}

void CKitArchive::Exchange(bool& value)
{
    if (m_storing)
        WriteU32(value ? 1u : 0u);
    else
        value = ReadU32() != 0;
}

void CKitArchive::WriteObject(const CZelToolbarButton& button)
{
    WriteString(button.ClassName());
    WriteU32(button.Schema());
    const_cast<CZelToolbarButton&>(button).Serialize(*this);
}

std::unique_ptr<CZelToolbarButton> CKitArchive::ReadObject()
{
    const std::string name = ReadString();
    const uint32_t schema = ReadU32();
    if (m_failed)
        return nullptr;
    std::unique_ptr<CZelToolbarButton> button = CreateButtonOfClass(name);
    // The schema must match exactly. Sixteen nested objects are accepted; a seventeenth fails
    // before its fields are read.
    if (!button || button->Schema() != schema || m_depth >= kMaxDepth) {
        m_failed = true;
        return nullptr;
    }
    ++m_depth;
    button->Serialize(*this);
    --m_depth;
    if (m_failed)
        return nullptr;
    return button;
}
