#include "DraftingTestSupport.h"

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
