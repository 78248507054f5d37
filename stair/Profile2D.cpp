/*
 * Reads railing profiles from text files, stores them in the binary project stream and lists the
 * profile files that can be chosen. ReadBaluster and ReadHandrail share ReadProfile and differ in
 * the header line and the messages they pass to it. ReadProfile checks file size and line length
 * before it parses, then the point count and coordinates as it goes. ListStairProfileNames merges
 * the user's and the shipped folder into one sorted list of names.
 */
#include "stair/Profile2D.h"

#include "architecture/DioFolder.h"
#include "model/ModelLimit.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"
#include "platform/TurkishCollation.h"
#include "platform/ModalDriver.h"
#include "stair/UstairFile.h"
#include "utilities/MessageBoxes.h"
#include "utilities/NumberText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <fstream>
#include <iterator>

namespace {

enum : int {
    IDS_HANDRAIL_BAD_FILE = 24630,
    IDS_HANDRAIL_BAD_VERSION = 24640,
    IDS_BALUSTER_BAD_FILE = 24650,
    IDS_BALUSTER_BAD_VERSION = 24660,
};

void ShowProfileMessage(int id)
{
    std::string text;
    LoadResString(text, id);
    MessageBoxText(text, MB_ICONINFORMATION);
}

// Looks for a line of more than kMaxLineBytes bytes, not counting the '\n' but counting a '\r'
// before it: 4096 bytes pass, 4097 do not.
bool HasLongLine(const std::string& bytes)
{
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        if (end - start > PROFILE2D::kMaxLineBytes)
            return true;
        // Steps over the newline. After a last line without one, start lies past the end and the
        // loop stops.
        start = end + 1;
    }
    return false;
}

PROFILE2D ReadProfile(const std::string& path, const char* header, int badFile, int badVersion)
{
    PROFILE2D profile;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return profile;
    in.seekg(0, std::ios::end);
    // tellg gives -1 when the position cannot be found, so the sign is tested before the
    // conversion to size_t, which would turn it into a huge number.
    const std::streamoff size = in.tellg();
    if (size < 0)
        return profile;
    // The size is checked before the bytes are read, so an oversized file is not loaded into
    // memory.
    if (size_t(size) > PROFILE2D::kMaxFileBytes) {
        ShowProfileMessage(badFile);
        return profile;
    }
    in.seekg(0);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (HasLongLine(bytes)) {
        ShowProfileMessage(badFile);
        return profile;
    }
    USTAIR_FILE reader(std::move(bytes));
    std::string line, field;
    if (!reader.NextLine(line, true) || line != header)
        ShowProfileMessage(badFile);
    if (!reader.NextLine(line, true) || line != "1")
        ShowProfileMessage(badVersion);
    // Each remaining line is one point with its fields parted by '|': "0.05|0.9" gives x 0.05 and
    // y 0.9.
    while (reader.NextLine(line, true)) {
        POINT2D p;
        USTAIR_FILE::GetField(line, field, 0, '|');
        p.x = AtofText(field);
        USTAIR_FILE::GetField(line, field, 1, '|');
        p.y = AtofText(field);
        // A point beyond the model limit would go into the project with the stair and make
        // the project unreadable.
        if (!IsWithinModelLimit(p.x) || !IsWithinModelLimit(p.y) ||
            profile.points.size() >= PROFILE2D::kMaxPoints) {
            ShowProfileMessage(badFile);
            // Drops the points read so far, so the caller gets an empty profile and not the first
            // part of a longer one. The count is tested before adding: 10000 points are accepted,
            // and one more rejects the file.
            profile.FreePoints();
            return profile;
        }
        profile.points.push_back(p);
    }
    return profile;
}

} // namespace

PROFILE2D PROFILE2D::ReadBaluster(const std::string& path)
{
    return ReadProfile(path, "TREADWRIGHT_BALUSTER", IDS_BALUSTER_BAD_FILE, IDS_BALUSTER_BAD_VERSION);
}

PROFILE2D PROFILE2D::ReadHandrail(const std::string& path)
{
    return ReadProfile(path, "TREADWRIGHT_HANDRAIL", IDS_HANDRAIL_BAD_FILE, IDS_HANDRAIL_BAD_VERSION);
}

bool PROFILE2D::ReadBinary(ZEL_FILE& file)
{
    return file.ReadPoint2DArray(points);
}

void PROFILE2D::WriteBinary(ZEL_FILE& file) const
{
    file.WritePoint2DArray(points);
}

void PROFILE2D::FreePoints()
{
    // Swapping with a temporary vector gives the memory back as well; clear() would keep the
    // capacity.
    std::vector<POINT2D>().swap(points);
}

// For a profile without points the box stays inverted, xmin at 1.7e200 and xmax at -1.7e200, with
// or without symmetry, so a caller can tell it from a real one by xmin > xmax.
BOX2D PROFILE2D::GetBounds(bool symmetric) const
{
    BOX2D box;
    box.xmin = box.ymin = 1.7e200;
    box.xmax = box.ymax = -1.7e200;
    for (const POINT2D& p : points) {
        box.xmin = std::min(box.xmin, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.xmax = std::max(box.xmax, p.x);
        box.ymax = std::max(box.ymax, p.y);
    }
    if (symmetric) {
        // The wider side decides: x from 0.01 to 0.04 becomes -0.04 to 0.04, and -0.05 to 0.02
        // becomes -0.05 to 0.05. xmax must be settled first, because xmin is then taken from it.
        box.xmax = std::max(box.xmax, -box.xmin);
        box.xmin = std::min(box.xmin, -box.xmax);
    }
    return box;
}

std::string FindStairFile(const std::string& name)
{
    // A plain name: the folder's own files only.
    if (name.find_first_of("/\\") != std::string::npos)
        return "";
    return FindDataFile("STAIR", name);
}

std::vector<std::string> ListStairProfileNames(const std::string& extension)
{
    // The wanted extension and each file's extension pass through the same upper-casing, so "hnr"
    // also finds "Round.HNR".
    const std::string wanted = "." + ToUpperTurkish(extension);
    std::vector<std::string> names;
    std::set<std::string> seen;
    // The user's folder comes first because the first spelling met is the one kept: "Round.hnr"
    // there hides a shipped "ROUND.HNR".
    for (const std::string& folder : {GetUserDataFolder("STAIR"), GetShippedDataFolder("STAIR")}) {
        std::error_code error;
        if (folder.empty() || !std::filesystem::is_directory(folder, error))
            continue;
        // With the error code overload, a folder that cannot be opened gives an iterator already
        // at its end and so adds no names.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (!entry.is_regular_file(error))
                continue;
            const std::filesystem::path path = entry.path();
            if (ToUpperTurkish(path.extension().string()) != wanted)
                continue;
            const std::string name = path.stem().string();
            if (!name.empty() && seen.insert(ToUpperTurkish(name)).second)
                names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareTurkishNoCase(a, b) < 0; });
    return names;
}
