#pragma once
// The long script of the processor benchmarks: blocks, comments, finished lines and commands the
// processor passes over, repeated. Both the in-process and the whole-program benchmark run it.

// Line `index` of the script (any index: the lines repeat every ten).
inline const wchar_t* LongScriptLine(int index)
{
    static const wchar_t* const group[] = {
        L"#comment line",
        L"unknown-command|b=2|a=1|path=C%3A%5Cx",
        L"done|result=success|c=3",
        L"if-not-background",
        L"install|package=Setup.msi|ui-level=basic",
        L"if-installed|upgrade-code={00000000-0000-0000-0000-000000000000}",
        L"end-if",
        L"end-if",
        L"end-if",
        L"sleep|seconds=1",
    };
    return group[index % 10];
}
