#pragma once
// An INI file read and written with the private-profile rules of the program's older data
// files: sections and keys match in any case, a value is the rest of its line after "=" with
// the blanks around it dropped (commas and all), the bytes are code page 1254. A write changes
// or adds one line and keeps every other line as it was, and replaces the file through a
// temporary file, so a failed write keeps the previous file.
//
// Files are bounded: a file larger than kMaxFileBytes reads as empty and refuses writes.

#include <cstddef>
#include <string>
#include <vector>

class CPrivateProfileFile {
public:
    static constexpr size_t kMaxFileBytes = size_t(1) << 20;

    // Reads the file; a missing file is an empty one. False when it exists but cannot be read
    // or is too large.
    bool Load(const std::string& path);
    const std::string& GetPath() const { return m_path; }

    // The value of the key in the first section of that name, UTF-8, at most maxBytes bytes of
    // the file's text (cut at a character boundary); the default when there is none.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue, size_t maxBytes = 256) const;
    // The keys of the section in file order, as many whole keys as fit a buffer of that many
    // bytes with a terminator after each and one more at the end.
    std::vector<std::string> GetKeys(const std::string& section, size_t bufferBytes) const;
    // Sets the key's value (adding the key, and the section, when missing) and writes the
    // file. False when the file could not be written; the file is then as before.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    struct LINE_PARTS {
        bool section = false;
        bool entry = false;
        std::string name;    // section name or key, code page 1254, trimmed
        std::string value;   // the entry's value, trimmed
    };
    static LINE_PARTS Parse(const std::string& line);
    static bool SameName(const std::string& a, const std::string& b);
    // The lines of the first section of that name: [first, end); first is npos when missing.
    void FindSection(const std::string& section, size_t& first, size_t& end) const;

    std::string m_path;
    std::vector<std::string> m_lines;   // code page 1254, without line ends
    bool m_refused = false;
    bool m_finalNewline = true;
};
