#pragma once
// Runs the processor over lines given by a test, with a journal in a temp folder.

#include "support/ScratchFolder.h"
#include "support/ScriptBytes.h"

#include "commands/CommandTable.h"
#include "engine/ScriptProcessor.h"
#include "engine/SetupEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::wstring>;

class ProcessorFixture : public testing::Test
{
  protected:
    ProcessorFixture() : m_paths{m_folder.File(L"in.tvxdat"), m_folder.File(L"out.tvxdat")} {}

    ExitCode Run(const Lines& lines)
    {
        m_engine.scriptLines = lines;
        return ProcessScript(m_engine, m_paths, m_seams);
    }

    // Runs the processor again over the journal of the last run, as a restarted program would.
    ExitCode RunAgain() { return ProcessScript(m_engine, m_paths, m_seams); }

    const Lines& Result() const { return m_engine.scriptLines; }
    std::string Journal() const { return ReadBytes(m_paths.output); }

    ScratchFolder m_folder;
    SetupEngine m_engine;
    ScriptPaths m_paths;
    ProcessorSeams m_seams{CommandTable()};
};
