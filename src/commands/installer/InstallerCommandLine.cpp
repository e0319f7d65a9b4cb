#include "commands/installer/InstallerCommandLine.h"

#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"

std::wstring ChooseTransform(const SetupEngine& engine, const ScriptLine& line)
{
    // Present but empty still counts as an override (it then logs the unsupported id).
    if (line.Has(Params::TransformLangId))
        return engine.transforms.GetTransformOverride(line);
    return engine.transforms.UiLanguageTransform();
}

std::wstring AppendTransform(const std::wstring& commandLine, const std::wstring& transform)
{
    if (transform.empty())
        return commandLine;
    // The colon names a transform embedded in the package.
    return commandLine + L" TRANSFORMS=:" + transform;
}
