#pragma once
// The kinds of parameter values: their names in the reference and the test a value must pass.

#include "engine/ParameterDeclaration.h"

#include <string>

// "yes/no", "whole number", ...
const wchar_t* KindName(ParameterKind kind);

// Why a non-empty value is not of the kind, or empty when it is.
std::wstring KindProblem(ParameterKind kind, const std::wstring& value);
