#pragma once
// The archive that stored bar contents and drag data are written in: little-endian 32-bit
// values, strings as a length and their UTF-8 bytes, objects as a class record (name and
// schema) followed by their fields. Reading never trusts a length: a short or damaged
// archive marks itself failed and yields empty values.

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>

class CZelToolbarButton;

class CKitArchive {
public:
    // An archive to store into.
    CKitArchive() : m_storing(true) {}
    // An archive to load from.
    explicit CKitArchive(QByteArray data) : m_data(std::move(data)), m_storing(false) {}

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }
    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_pos >= size_t(m_data.size()); }
    const QByteArray& Data() const { return m_data; }

    void WriteU32(uint32_t value);
    uint32_t ReadU32();
    void WriteString(const std::string& text);
    std::string ReadString();

    // A button with its class record; reading makes an object of the recorded class.
    void WriteObject(const CZelToolbarButton& button);
    std::unique_ptr<CZelToolbarButton> ReadObject();

    // Exchanges a value in the archive's direction.
    void Exchange(uint32_t& value) { if (m_storing) WriteU32(value); else value = ReadU32(); }
    void Exchange(int& value);
    void Exchange(bool& value);
    void Exchange(std::string& text) { if (m_storing) WriteString(text); else text = ReadString(); }

private:
    QByteArray m_data;
    size_t m_pos = 0;
    bool m_storing;
    bool m_failed = false;
    int m_depth = 0; // nesting of objects being read (a damaged archive cannot recurse forever)
};
