/*
 * Turns template paths into folder-relative names and names back into files, keeps the last chosen
 * name in the stair defaults record, and loads a template into a new definition owned by the
 * caller.
 */
#include "stair/StairTemplates.h"

#include "architecture/DioFolder.h"
#include "model/Settings.h"
#include "stair/StairDefinition.h"

namespace {

// The path below the folder, or "" when it does not lie below it.
std::string RelativeTo(const std::string& folder, const std::string& path)
{
    // The separator test keeps out folders that merely share the prefix: below "/a/STAIR", the
    // path "/a/STAIR/x.twr" gives "x.twr" but "/a/STAIR2/x.twr" gives "". The size test demands at
    // least one character after the slash.
    if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '/')
        return "";
    return path.substr(folder.size() + 1);
}

} // namespace

std::string GetUserStairFolder()
{
    return GetUserDataFolder("STAIR");
}

std::string GetShippedStairFolder()
{
    return GetShippedDataFolder("STAIR");
}

std::string StairTemplateNameOfPath(const std::string& path)
{
    for (const std::string& folder : {GetUserStairFolder(), GetShippedStairFolder()}) {
        std::string name = RelativeTo(folder, path);
        if (IsValidDioTypeName(name))
            return name;
    }
    return "";
}

std::string FindStairTemplateFile(const std::string& name)
{
    return FindDataFile("STAIR", name);
}

std::string GetLastStairTemplate()
{
    return TheSettings().Record(STAIR_DEFAULTS).GetText(StairField::TemplatePath, StairField::TemplatePathSize);
}

void SetLastStairTemplate(const std::string& name)
{
    TheSettings().Record(STAIR_DEFAULTS).SetText(StairField::TemplatePath, StairField::TemplatePathSize, name);
}

std::unique_ptr<CStairDefinition> LoadStairTemplate(const std::string& path)
{
    auto definition = std::make_unique<CStairDefinition>();
    definition->ReadText(path);
    if (definition->HasReadError())
        return nullptr;
    // The flag has to be set before the plan is generated, and it stays set on the definition
    // handed back.
    definition->SetRegenerating(true);
    definition->Regenerate2D(true);
    return definition;
}
