// Writes the library items the program ships (data/KTP) with the program's own library file
// writer. "make_library_files FOLDER" writes them into FOLDER; "make_library_files --check
// FOLDER" writes them into a temporary folder and fails unless every file in FOLDER matches
// byte for byte (CTest runs this, so the shipped files always come from this source).
//
// Every item is built from boxes and cylinders in its own frame: x across, y in depth, z up,
// footprint from (0, 0) to (width, depth), metres. Each carries its footprint as the outline
// used while dragging. The catalogues ("*.KTP") group the items for the library settings
// dialog; "3DMOBLY.KTP" with "3DDOL3.ZLB" is what the library defaults name.

#include "architecture/LibraryFile.h"
#include "platform/Cp1254.h"
#include "tools/GeneratorMain.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gathers one item's geometry in mesh. The helpers only append, so the order of the calls is the
// order in the lists handed to EncodeLibraryFile, and none of them checks that a shape stays
// inside the width, depth and height given to Start.
struct ITEM {
    LIBRARY_FILE mesh;

    // The corners must run round the face in order. In the mask, bit i stands for the edge from
    // corner i to the next one: Cylinder's 10 is 2 + 8, edges 1 and 3, which run up and down
    // there. A mask of 0 hides no edge.
    void Quad(POINT3D a, POINT3D b, POINT3D c, POINT3D d, int mask)
    {
        FACE3D f;
        f.corners[0] = a;
        f.corners[1] = b;
        f.corners[2] = c;
        f.corners[3] = d;
        f.edgeMask = mask;
        mesh.faces.push_back(f);
    }
    // An axis-aligned box: bottom, top and four sides.
    void Box(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, 0);
        Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, 0);
        Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, 0);
        Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, 0);
        Quad({x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, 0);
        Quad({x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, 0);
    }
    // An upright cylinder of 16 sides whose vertical seams are hidden (edges 1 and 3, mask 10):
    // the rims stay visible in the previews and sections, the plan adds the top rim as a circle.
    void Cylinder(double cx, double cy, double r, double z0, double z1)
    {
        // Each strip spans 22.5 degrees, and the last one ends at a full turn, where the first
        // began. With centre (0.5, 0.5) and radius 0.5, the first strip runs from (1.0, 0.5) to
        // about (0.962, 0.691). The strips are walls only; no face closes the top or the bottom.
        const int n = 16;
        for (int i = 0; i < n; ++i) {
            const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
            const double xa = cx + r * std::cos(a0), ya = cy + r * std::sin(a0);
            const double xb = cx + r * std::cos(a1), yb = cy + r * std::sin(a1);
            Quad({xa, ya, z0}, {xb, yb, z0}, {xb, yb, z1}, {xa, ya, z1}, 10);
        }
        mesh.circles.push_back({POINT3D{cx, cy, z1}, r});
    }
    void Line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        SEGMENT3D s;
        s.Set(x0, y0, z0, x1, y1, z1);
        mesh.lines.push_back(s);
    }
    // The angles are in degrees, as the basin's 180 to 360 shows, unlike the radians used inside
    // Cylinder.
    void Arc(double cx, double cy, double z, double r, double start, double end)
    {
        mesh.arcs.push_back({POINT3D{cx, cy, z}, r, start, end});
    }
};

// Begins an item with its name, size and footprint but no geometry. The size is not worked out
// from the shapes added later, so a change to an item's boxes may need a matching change here. The
// display name must be UTF-8.
ITEM Start(const char* display, double width, double depth, double height)
{
    ITEM item;
    item.mesh.displayName = Utf8ToCp1254(display); // item files hold code page 1254
    item.mesh.width = width;
    item.mesh.depth = depth;
    item.mesh.height = height;
    // The four corners go round once from the origin, without repeating the first at the end.
    item.mesh.outline = {POINT2D{0, 0}, POINT2D{width, 0}, POINT2D{width, depth}, POINT2D{0, depth}};
    item.mesh.noOutline = 0;
    return item;
}

struct SHIPPED_ITEM {
    const char* fileName;
    ITEM item;
};

// Builds the whole set afresh on each call. main takes the file names from it and WriteAll the
// contents, so a new item added here reaches both; to be listed in a catalogue it must also be
// named in ShippedCatalogues.
std::vector<SHIPPED_ITEM> ShippedItems()
{
    std::vector<SHIPPED_ITEM> items;
    {
        ITEM w = Start("Üç kapılı gardırop", 1.5, 0.6, 2.1);
        w.Box(0, 0, 0, 1.5, 0.6, 2.1);
        // The two lines split the 1.5 m front at y = 0 into three doors of 0.5 m, stopping 0.1 m
        // short of the floor and the top.
        w.Line(0.5, 0, 0.1, 0.5, 0, 2.0);
        w.Line(1.0, 0, 0.1, 1.0, 0, 2.0);
        items.push_back({"3DDOL3.ZLB", w});
    }
    {
        ITEM t = Start("Masa 160 x 90", 1.6, 0.9, 0.75);
        t.Box(0, 0, 0.72, 1.6, 0.9, 0.75);
        // Legs 0.06 m square, set in 0.05 m from every side: 1.49 + 0.06 = 1.55 = 1.6 - 0.05, and
        // 0.79 + 0.06 = 0.85 = 0.9 - 0.05. They end at 0.72, the underside of the top.
        for (double x : {0.05, 1.49})
            for (double y : {0.05, 0.79})
                t.Box(x, y, 0, x + 0.06, y + 0.06, 0.72);
        items.push_back({"MASA1.ZLB", t});
    }
    {
        ITEM t = Start("Yuvarlak masa 100", 1.0, 1.0, 0.75);
        // With its centre at 0.5 and radius 0.5 the top just touches all four sides of the
        // footprint.
        t.Cylinder(0.5, 0.5, 0.5, 0.72, 0.75);
        t.Cylinder(0.5, 0.5, 0.05, 0, 0.72);
        items.push_back({"MASA2.ZLB", t});
    }
    {
        ITEM c = Start("Sandalye", 0.45, 0.5, 0.9);
        c.Box(0, 0, 0.43, 0.45, 0.5, 0.46);
        c.Box(0, 0.46, 0.46, 0.45, 0.5, 0.9);
        // These legs are flush with the seat's edges: 0.41 + 0.04 = 0.45 and 0.46 + 0.04 = 0.5.
        for (double x : {0.0, 0.41})
            for (double y : {0.0, 0.46})
                c.Box(x, y, 0, x + 0.04, y + 0.04, 0.43);
        items.push_back({"SNDLY1.ZLB", c});
    }
    {
        ITEM c = Start("Koltuk", 0.8, 0.8, 0.85);
        c.Box(0, 0, 0, 0.8, 0.8, 0.42);
        c.Box(0, 0.65, 0.42, 0.8, 0.8, 0.85);
        // The arms stand on the base at 0.42 and stop at y = 0.65, where the back begins, so the
        // boxes meet without overlapping.
        c.Box(0, 0, 0.42, 0.12, 0.65, 0.6);
        c.Box(0.68, 0, 0.42, 0.8, 0.65, 0.6);
        items.push_back({"KOLTUK1.ZLB", c});
    }
    {
        ITEM b = Start("Tek kişilik yatak 90 x 200", 0.9, 2.0, 0.5);
        b.Box(0, 0, 0, 0.9, 2.0, 0.45);
        // The pillow rises from 0.45 to 0.5, which is what brings the item to the height given to
        // Start.
        b.Box(0.1, 1.6, 0.45, 0.8, 1.95, 0.5);
        b.Line(0, 1.5, 0.45, 0.9, 1.5, 0.45);
        items.push_back({"YATAK1.ZLB", b});
    }
    {
        ITEM b = Start("Çift kişilik yatak 160 x 200", 1.6, 2.0, 0.5);
        b.Box(0, 0, 0, 1.6, 2.0, 0.45);
        // Two pillows of 0.65 m with 0.1 m between them and at each side: 0.1 + 0.65 + 0.1 + 0.65
        // + 0.1 = 1.6.
        b.Box(0.1, 1.6, 0.45, 0.75, 1.95, 0.5);
        b.Box(0.85, 1.6, 0.45, 1.5, 1.95, 0.5);
        b.Line(0, 1.5, 0.45, 1.6, 1.5, 0.45);
        items.push_back({"YATAK2.ZLB", b});
    }
    {
        ITEM s = Start("Üçlü kanepe", 2.1, 0.9, 0.85);
        s.Box(0, 0, 0, 2.1, 0.9, 0.42);
        s.Box(0, 0.7, 0.42, 2.1, 0.9, 0.85);
        s.Box(0, 0, 0.42, 0.15, 0.7, 0.62);
        s.Box(1.95, 0, 0.42, 2.1, 0.7, 0.62);
        // The seat between the arms runs from 0.15 to 1.95, so cushions of 0.6 m part at 0.75 and
        // 1.35.
        s.Line(0.75, 0, 0.42, 0.75, 0.7, 0.42);
        s.Line(1.35, 0, 0.42, 1.35, 0.7, 0.42);
        items.push_back({"KANEPE1.ZLB", s});
    }
    {
        ITEM k = Start("Komodin", 0.45, 0.4, 0.5);
        k.Box(0, 0, 0, 0.45, 0.4, 0.5);
        k.Line(0, 0, 0.25, 0.45, 0, 0.25);
        items.push_back({"KOMODIN.ZLB", k});
    }
    {
        ITEM w = Start("Klozet", 0.38, 0.7, 0.8);
        w.Box(0, 0.52, 0, 0.38, 0.7, 0.8);
        w.Box(0.09, 0.2, 0, 0.29, 0.52, 0.3);
        // The bowl shares its centre line, x = 0.19, with the foot below (0.09 to 0.29), and its
        // radius makes it as wide as the item.
        w.Cylinder(0.19, 0.25, 0.19, 0.3, 0.4);
        items.push_back({"WC1.ZLB", w});
    }
    {
        ITEM l = Start("Lavabo 60", 0.6, 0.45, 0.85);
        l.Box(0, 0.35, 0.7, 0.6, 0.45, 0.85);
        l.Box(0.05, 0, 0.7, 0.55, 0.35, 0.85);
        // The half circle has its ends at x = 0.3 - 0.2 = 0.1 and 0.3 + 0.2 = 0.5; the line after
        // it joins those ends, so the two must change together.
        l.Arc(0.3, 0.35, 0.85, 0.2, 180, 360);
        l.Line(0.1, 0.35, 0.85, 0.5, 0.35, 0.85);
        items.push_back({"LAVABO1.ZLB", l});
    }
    {
        ITEM k = Start("Küvet 170 x 75", 1.7, 0.75, 0.55);
        k.Box(0, 0, 0, 1.7, 0.75, 0.55);
        // Four lines close the inner rim, 0.08 m in from each side: 1.7 - 0.08 = 1.62 and 0.75 -
        // 0.08 = 0.67.
        k.Line(0.08, 0.08, 0.55, 1.62, 0.08, 0.55);
        k.Line(1.62, 0.08, 0.55, 1.62, 0.67, 0.55);
        k.Line(1.62, 0.67, 0.55, 0.08, 0.67, 0.55);
        k.Line(0.08, 0.67, 0.55, 0.08, 0.08, 0.55);
        // Added straight to the mesh because Cylinder would also put walls under the circle.
        k.mesh.circles.push_back({POINT3D{0.25, 0.375, 0.1}, 0.03}); // the drain
        items.push_back({"KUVET1.ZLB", k});
    }
    return items;
}

struct SHIPPED_CATALOGUE {
    const char* fileName;
    const char* title; // UTF-8; written in code page 1254
    std::vector<const char*> items;
};

// Items are tied to ShippedItems by file name alone, so a name must be spelled the same in both.
// An item may stand in several catalogues, as KOMODIN.ZLB and 3DDOL3.ZLB do.
std::vector<SHIPPED_CATALOGUE> ShippedCatalogues()
{
    return {
        {"3DMOBLY.KTP", "Mobilya",
         {"3DDOL3.ZLB", "MASA1.ZLB", "MASA2.ZLB", "SNDLY1.ZLB", "KOLTUK1.ZLB", "KANEPE1.ZLB", "KOMODIN.ZLB"}},
        {"BANYO.KTP", "Banyo", {"WC1.ZLB", "LAVABO1.ZLB", "KUVET1.ZLB"}},
        {"YATAK.KTP", "Yatak Odası", {"YATAK1.ZLB", "YATAK2.ZLB", "KOMODIN.ZLB", "3DDOL3.ZLB"}},
    };
}

// Only the title goes through the code page conversion; the item names are plain ASCII and read
// the same in either encoding. Line ends are written out as CR LF, which is why WriteAll opens the
// file in binary mode.
std::string CatalogueText(const SHIPPED_CATALOGUE& catalogue)
{
    std::string text = "[TANIMLAMA]\r\n" + Utf8ToCp1254(catalogue.title) + "\r\n[ELEMANLAR]\r\n";
    for (const char* item : catalogue.items)
        text += std::string(item) + "\r\n";
    return text;
}

// Stops at the first file that cannot be written and leaves the earlier ones in place.
bool WriteAll(const std::filesystem::path& folder)
{
    std::error_code ec;
    // The error code keeps this call from throwing. Its value is not looked at: if the folder is
    // missing, opening the first file fails and is reported below.
    std::filesystem::create_directories(folder, ec);
    for (const SHIPPED_ITEM& shipped : ShippedItems()) {
        const std::vector<uint8_t> bytes = EncodeLibraryFile(shipped.item.mesh);
        std::ofstream out(folder / shipped.fileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A failed open also leaves the stream in a failed state, so this one test covers opening
        // and writing.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / shipped.fileName).c_str());
            return false;
        }
    }
    for (const SHIPPED_CATALOGUE& catalogue : ShippedCatalogues()) {
        const std::string text = CatalogueText(catalogue);
        std::ofstream out(folder / catalogue.fileName, std::ios::binary);
        out.write(text.data(), std::streamsize(text.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / catalogue.fileName).c_str());
            return false;
        }
    }
    return true;
}

} // namespace

// The list of names comes from the same two functions WriteAll uses, so the files expected and the
// files written stay in step.
int main(int argc, char* argv[])
{
    std::vector<std::string> files;
    for (const auto& shipped : ShippedItems())
        files.push_back(shipped.fileName);
    for (const auto& catalogue : ShippedCatalogues())
        files.push_back(catalogue.fileName);
    return RunDataGenerator(argc, argv, "make_library_files", &WriteAll, files);
}
