#pragma once
// CCopyTransformCommand: the road of the commands that replace or double the selected drafting
// objects by transformed copies (MIRROR, SCALE). The copies are clones made at the first
// point, recomputed from their sources on every move (so nothing accumulates), drawn as the
// rubber band, and committed as new objects in one undo step; the sources may leave the
// drawing in the same step.

#include "editing/EditingCommand.h"

#include <memory>
#include <vector>

class CUndoGroupBuilder;

class CCopyTransformCommand : public CEditingCommand {
public:
    CCopyTransformCommand(CDrawWnd* window, const std::string& name);
    ~CCopyTransformCommand() override;

    void Cancel() override;
    // The copies' bands, after the line from the base point when the command shows one.
    void DrawRubberBand() override;

    // The live copies, in selection order (empty before the first point and after the step).
    const std::vector<std::unique_ptr<CDrawObject>>& GetCopies() const { return m_copies; }

protected:
    // The cursor of both commands' points.
    static constexpr int32_t kPointCursor = 24100;
    // After the selection: nothing selected ends the command, else the prompt asks for the
    // first point.
    void AskFirstPointOrEnd(int32_t promptId);
    // The first point: base and second point there, the rubber band's line hidden, the copies
    // made.
    void BeginCopiesAtCursor();
    // One clone per selected object, with no parent or child links: a copy is nobody's child.
    void MakeCopies();
    // Brings every copy into the drawing in one undo step with the caption, the sources
    // leaving the drawing after them when removeSources.
    void CommitCopies(int32_t captionId, bool removeSources);
    void DrawObjectBands() override;
    // The last touch of a copy before it joins the drawing (a free dimension's measured
    // points follow its line only then).
    virtual void FinishCopy(const CDrawObject& source, CDrawObject& copy) = 0;

    std::vector<std::unique_ptr<CDrawObject>> m_copies;
    bool m_showBaseLine = true;
};
