#include "DraftingTestSupport.h"

#include <fstream>
#include <iterator>

std::vector<POINT2D> DraftingTest::GripCentres() const
{
    // A grip is a closed square: MoveTo to one corner, four LineTo round it.
    std::vector<POINT2D> centres;
    const std::vector<RECORDED_CALL>& calls = device.Calls();
    for (size_t i = 0; i + 2 < calls.size(); ++i) {
        if (calls[i].op != "MoveTo" || calls[i + 2].op != "LineTo")
            continue;
        const double px = (calls[i].args[0] + calls[i + 2].args[0]) / 2.0;
        const double py = (calls[i].args[1] + calls[i + 2].args[1]) / 2.0;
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
