// "Kolon Boyutları" of the drawing window's menu: the column-size editor on the window.

#include "model/DrawWnd.h"
#include "structure/ColumnSizes.h"

namespace {

void EditSizes(CDrawWnd& window)
{
    window.BeginDeviceDraw();
    EditColumnSizes(&window);
    window.EndDeviceDraw();
}

const bool installed = [] {
    SetWindowCommandHandler(CDrawWnd::ID_COLUMN_SIZES, &EditSizes);
    return true;
}();

} // namespace
