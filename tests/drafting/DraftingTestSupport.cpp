#include "DraftingTestSupport.h"

#include <fstream>
#include <iterator>

std::vector<POINT2D> DraftingTest::GripCentres() const
{
    // A grip is a closed square: MoveTo to one corner, four LineTo round it.
    std::vector<POINT2D> centres;
    const std::vector<DRAW_CALL>& calls = device.calls;
    for (size_t i = 0; i + 2 < calls.size(); ++i) {
        if (calls[i].what != "moveto" || calls[i + 2].what != "lineto")
            continue;
        const double px = (calls[i].values[0] + calls[i + 2].values[0]) / 2.0;
        const double py = (calls[i].values[1] + calls[i + 2].values[1]) / 2.0;
        double x = 0.0;
        double y = 0.0;
        window.ClientToWorld(px, py, &x, &y);
        centres.push_back({x, y});
    }
    return centres;
}

std::string WrittenGpdText(const std::function<void(GPD_FILE&)>& write)
{
    CTempDir dir;
    const std::string path = dir.File("w.gpd");
    {
        GPD_FILE f(path, GPD_FILE::MODE_WRITE);
        write(f);
        EXPECT_TRUE(f.Close());
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<GPD_FILE> GpdReaderOver(const CTempDir& dir, const std::string& text)
{
    const std::string path = dir.File("r.gpd");
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    auto file = std::make_unique<GPD_FILE>(path, GPD_FILE::MODE_READ);
    EXPECT_TRUE(file->NextBlock());
    return file;
}
