#pragma once
// Which menu ids a drawing window carries out itself (CDrawWnd::OnWindowCommand), for the
// main frame's routing and menu states.

#include <cstdint>

bool HasWindowCommand(int32_t commandId);
