/*
 * Saves the clipboard's objects to a block file and loads them back. WriteEntries and ReadEntries
 * are mirror images that handle only what follows the header; Write and Read wrap them with the
 * file handling. Write goes through a CSafeFileSave and commits only after the stream has closed
 * well. Read builds a second clipboard and swaps its objects in at the very end, so the caller's
 * objects change only on success.
 */
#include "model/BlockFile.h"

#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/ObjectClipboard.h"
#include "model/ObjectFactory.h"
#include "model/SafeFileSave.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "utilities/MessageBoxes.h"

#include <unordered_set>

void CBlockFile::WriteEntries(ZEL_FILE& file, const CObjectClipboard& clipboard)
{
    file.WriteByte(clipboard.IsFromPlainDrawing() ? 1 : 0);
    // ReadObjectList takes back this count and the entries in ReadEntries, so the order and widths
    // must agree on both sides.
    file.WriteInt(static_cast<int32_t>(clipboard.Entries().size()));
    for (const CLIPBOARD_ENTRY& entry : clipboard.Entries()) {
        file.WriteInt(entry.object->GetType());
        entry.object->Write(&file, nullptr);
        file.WriteString(entry.layerName);
    }
}

bool CBlockFile::ReadEntries(ZEL_FILE& file, CDrawWnd* window, CObjectClipboard& clipboard)
{
    uint8_t flag = 0;
    if (!file.ReadByte(flag))
        return false;
    std::vector<NAMED_OBJECT> read;
    if (!ReadObjectList(file, window, true, nullptr, &read))
        return false;
    CObjectClipboard loaded;
    loaded.SetFromPlainDrawing(flag != 0);
    std::unordered_set<int32_t> ids;
    ids.reserve(read.size());
    for (NAMED_OBJECT& entry : read) {
        // A missing name becomes an empty one. The length is measured in code page 1254, where a
        // Turkish letter takes one byte instead of the two of UTF-8.
        std::string name = entry.name.value_or(std::string());
        // The layer table could not hold the name; one id twice would tie a link to either.
        if (Utf8ToCp1254(name).size() > CLayer::kMaxNameChars ||
            !ids.insert(entry.object->GetId()).second) {
            file.SetDamaged();
            return false;
        }
        loaded.Add(std::move(entry.object), std::move(name));
    }
    loaded.KeepLinksInside();
    // A stair's generated geometry is not stored.
    for (CDrawObject* object : loaded.Objects())
        if (object->GetType() == OBJ_STAIR) {
            object->Regenerate();
            object->FollowParents();
            object->FinishGeometry();
            object->UpdateExtents();
        }
    clipboard.SwapObjects(loaded);
    return true;
}

bool CBlockFile::Write(const std::string& path, const CObjectClipboard& clipboard)
{
    CSafeFileSave save(path);
    bool written = false;
    if (save.IsOpen()) {
        // The stream has a scope of its own, so it is gone before Abandon or Commit deals with the
        // temporary file.
        ZEL_FILE file(save.GetTempPath(), ZEL_FILE::MODE_WRITE, kHeader, false);
        if (file.IsOpen()) {
            try {
                WriteEntries(file, clipboard);
                // The result of Close counts too: a failure that only shows on closing must not
                // reach Commit.
                written = file.Close();
            } catch (ZEL_FILE*) {
                file.Close();
            }
        }
    }
    std::string text;
    if (!save.IsOpen()) {
        FormatResString(text, IDS_CANNOT_WRITE_FILE, path.c_str());
    } else if (!written) {
        save.Abandon();
        LoadResString(text, IDS_NOT_ENOUGH_DISK);
    } else if (!save.Commit()) {
        FormatResString(text, IDS_CANNOT_WRITE_FILE, path.c_str());
    } else {
        return true;
    }
    MessageBoxText(text, MB_ICONINFORMATION);
    return false;
}

bool CBlockFile::Read(const std::string& path, CDrawWnd* window, CObjectClipboard& clipboard)
{
    ZEL_FILE file(path, ZEL_FILE::MODE_READ, kHeader, true);
    if (!file.IsOpen() || file.GetError() != ZEL_FILE::ERR_NONE)
        return false;
    if (!ReadEntries(file, window, clipboard)) {
        file.ReportUnreadable();
        return false;
    }
    return true;
}
