// Shipped library items placed on a plan and exported to DXF: the entities against a golden
// file, and the file read back by an independent reader with a clean audit.

#include "WallTestSupport.h"

#include "architecture/LibraryObject.h"
#include "model/LayerTable.h"
#include "support/DxfTestSupport.h"
#include "utilities/FileRoutines.h"
#include "view/DxfExport.h"

TEST_F(WallTest, ShippedLibraryItemsExportToDxfAndReadBack)
{
    const CRawRecord saved = TheSettings().Record(LIBRARY_DEFAULTS);
    const std::vector<uint8_t> savedDefaults(saved.Data(), saved.Data() + saved.Size());
    const std::string savedFolder = GetProgramFolder();
    SetProgramFolder(SourceDir() + "/data");
    ClearLibraryCache();
    // A bed turned to the wall, a table in the middle, a washbasin (with its arc) mirrored.
    const struct {
        const char* file;
        POINT2D at;
        int mode;
        double angle;
        bool mirrored;
    } items[] = {
        {"YATAK1.ZLB", {0, 0}, 3, 0, false},
        {"MASA1.ZLB", {5, 3}, 0, 30, false},
        {"LAVABO1.ZLB", {9, 0}, 7, 90, true},
    };
    for (const auto& i : items) {
        CRawRecord d = TheSettings().Record(LIBRARY_DEFAULTS);
        d.SetText(LibraryField::LibraryFile, LibraryField::LibraryFileSize, i.file);
        d.SetInt(LibraryField::InsertionMode, i.mode);
        d.SetDouble(LibraryField::Angle, i.angle);
        auto* item = new CLibraryObject(window);
        ASSERT_FALSE(item->IsLibraryMissing()) << i.file;
        item->AssignNewId();
        item->SetVertexXY(0, i.at.x, i.at.y);
        if (i.mirrored) {
            auto source = item->Clone();
            item->MirrorMeshFrom(static_cast<CLibraryObject&>(*source), 90.0);
        }
        item->SetLayerId(window->GetLayerTable().GetFirst()->GetId());
        window->GetObjects().Add(item);
        item->UpdateExtents();
    }

    CTempDir dir;
    const std::string path = dir.File("library.dxf");
    ASSERT_EQ(ExportDxf(*window, path, DXF_OPTIONS{false, false}), DXF_WRITTEN);
    ExpectDxfEntitiesAsGolden(path, SourceDir() + "/tests/architecture/golden/library_items.dxf.txt");
    std::string output;
    ASSERT_NO_FATAL_FAILURE(ReadDxfBack(path, &output));
    EXPECT_NE(output.find("LINE="), std::string::npos) << output;
    EXPECT_NE(output.find("ARC="), std::string::npos) << output;

    ClearLibraryCache();
    SetProgramFolder(savedFolder);
    CRawRecord record = TheSettings().Record(LIBRARY_DEFAULTS);
    std::copy(savedDefaults.begin(), savedDefaults.end(), record.Data());
}
