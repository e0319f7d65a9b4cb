#pragma once
// The download of a script before it is loaded: the web script of a run and the long-term-support
// script.

#include "engine/ExitCodes.h"
#include "engine/ScriptRun.h"

#include <string>

class BitsClient;
struct SetupEngine;

// Downloads the script at the URL into the setup directory and, once it is in, points both paths at it;
// the root URI becomes the URL's folder. The elevated copy downloads nothing but makes the BITS service
// startable. Without a client nothing can be downloaded: fail.
ExitCode DownloadScriptAtUrl(SetupEngine& engine, const std::wstring& url, ScriptPaths& paths,
                             BitsClient* client);
