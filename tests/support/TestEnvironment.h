#pragma once
// Shared helpers of the test programs.

#include "platform/ScriptedModalDriver.h"

#include <string>

// The driver installed for the whole test run: unscripted boxes get OK or Yes,
// unscripted dialogs are cancelled. Tests that script answers install their own
// with CModalDriverScope.
CScriptedModalDriver& DefaultTestDriver();

// The source tree (for golden files and fixtures).
std::string SourceDir();

// A fresh temporary folder, removed when the object goes.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
