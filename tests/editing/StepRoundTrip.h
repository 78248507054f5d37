#pragma once
// One step of a seeded run checked against its oracles: the plan the step leaves saves as a
// whole regeneration leaves it, a step that pushed no record changed nothing, its undo gives
// back the plan before and its redo the plan after.

#include "support/EditingPlan.h"
#include "support/SavedPlanBytes.h"

#include "model/DrawWnd.h"

#include <functional>
#include <string>

// `before` is the plan saved before the step, `records` the undo position then. `whileDone`
// runs on the plan as the step left it, before the undo. "" or the first fault; `recorded`
// says whether the step pushed a record (it then stands done again).
inline std::string CheckStepRoundTrip(CDrawWnd& window, JOINT_IDS ids, const SAVED_PLAN& before, int32_t records,
                                      bool& recorded, const std::function<void()>& whileDone = {})
{
    recorded = false;
    if (std::string fault = CheckPlanConsistency(window, true); !fault.empty())
        return fault;
    const SAVED_PLAN local = SavePlanBytes(window, ids);
    window.Regenerate();
    if (std::string fault = CompareSavedPlans(local, SavePlanBytes(window, ids)); !fault.empty())
        return "a whole regeneration changed the step:\n" + fault;
    if (window.GetUndoCurrent() == records) {
        const std::string fault = CompareSavedPlans(before, local);
        return fault.empty() ? "" : "a step left undone changed the plan:\n" + fault;
    }
    recorded = true;
    if (whileDone)
        whileDone();
    window.Undo();
    if (std::string fault = CompareSavedPlans(before, SavePlanBytes(window, ids)); !fault.empty())
        return "undo:\n" + fault;
    window.Redo();
    if (std::string fault = CompareSavedPlans(local, SavePlanBytes(window, ids)); !fault.empty())
        return "redo:\n" + fault;
    return "";
}
